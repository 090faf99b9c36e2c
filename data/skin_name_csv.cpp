#include "data/skin_name_csv.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/short_text.h"

namespace mf {

SkinNameCsv::SkinNameCsv() {
  SetCallback([this](const Row& row) { OnCallback(row); });
}

void SkinNameCsv::OnCallback(const Row& _hashValue) {
  const std::string type = GetItem_Str(_hashValue, "type");
  const int index = GetItem_Int(_hashValue, "index");
  const std::string name = GetItem_Str(_hashValue, "name");
  // A row the screens cannot use is left out (that skin keeps its number) and named once.
  if (type != "Ball" && type != "Stick") {
    eng::log::Error("{0}: field \"type\" holds \"{1}\", not Ball or Stick", where(), eng::ShortText(type));
    return;
  }
  if (name.empty()) {
    eng::log::Error("{0}: field \"name\" is empty", where());
    return;
  }
  _names[{type, index}] = name;
}

std::string SkinNameCsv::NameOf(const std::string& type, int index) const {
  auto it = _names.find({type, index});
  return it != _names.end() ? it->second : eng::Format("{0} #{1}", type, index);
}

}  // namespace mf
