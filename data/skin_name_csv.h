// SkinNameCsv: the names the shop's skins go by on the screens ("Ocean", "Candy"), from the
// text resource "Data/SkinNames". Columns: "type" ("Ball" or "Stick"), "index" (the skin's
// number within its type, 0 for the default one), "name". A skin without a usable row goes by
// its number instead ("Ball #3"), so a missing or broken table costs only the names.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "foundation/csv.h"

namespace mf {

class SkinNameCsv : public GCSVParser {
 public:
  SkinNameCsv();

  void OnCallback(const Row& _hashValue);
  // The skin's name: its row's, or "{type} #{index}" when the table has none for it.
  std::string NameOf(const std::string& type, int index) const;
  int listCount() const { return static_cast<int>(_names.size()); }

 private:
  std::map<std::pair<std::string, int>, std::string> _names;
};

}  // namespace mf
