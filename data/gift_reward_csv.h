// GiftRewardCsv: the gift reward table "Data/Gift", one GiftRewardData per row in file
// order. Columns: "index" (the row's own 0-based position), "type" ("Ball" or "Stick"),
// "reward_index" (skin number within its type, 1, 2, 3, ...), "point" (cleared levels that
// fill the gift meter for this gift, above 0).
#pragma once
#include <deque>

#include "data/gift_reward_data.h"
#include "foundation/csv.h"

namespace mf {

class GiftRewardCsv : public GCSVParser {
 public:
  GiftRewardCsv();

  // Row handler: builds one record and appends it.
  void OnCallback(const Row& _hashValue);
  // The row at a 0-based position, or nullptr outside the table.
  const GiftRewardData* Get(int index) const;
  int listCount() const { return static_cast<int>(_list.size()); }
  // Rows of one type ("Ball" or "Stick"): the most skins of it a player can win.
  int RowsOfType(const std::string& type) const;

 private:
  // A deque keeps handed-out rows where they are while later rows are appended.
  std::deque<GiftRewardData> _list;
};

}  // namespace mf
