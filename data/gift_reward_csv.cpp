#include "data/gift_reward_csv.h"

#include "engine/core/log.h"
#include "engine/core/short_text.h"

namespace mf {

GiftRewardCsv::GiftRewardCsv() {
  SetCallback([this](const Row& row) { OnCallback(row); });
}

void GiftRewardCsv::OnCallback(const Row& _hashValue) {
  GiftRewardData data;
  data.SetIndex(GetItem_Int(_hashValue, "index"));
  data.SetType(GetItem_Str(_hashValue, "type"));
  data.SetReward_Index(GetItem_Int(_hashValue, "reward_index"));
  data.SetGetPoint(GetItem_Float(_hashValue, "point"));
  // The row is kept as read; these lines point the table's author at values the game
  // cannot use well (the meter divides by the cost, the shop compares the type text).
  if (data.Type() != "Ball" && data.Type() != "Stick")
    eng::log::Error("{0}: field \"type\" holds \"{1}\", not Ball or Stick", where(), eng::ShortText(data.Type()));
  if (!(data.GetPoint() > 0.0f))
    eng::log::Error("{0}: field \"point\" must be above 0 (read {1})", where(), data.GetPoint());
  _list.push_back(std::move(data));
}

const GiftRewardData* GiftRewardCsv::Get(int index) const {
  if (index < 0 || index >= listCount()) return nullptr;
  return &_list[static_cast<size_t>(index)];
}

int GiftRewardCsv::RowsOfType(const std::string& type) const {
  int n = 0;
  for (const GiftRewardData& row : _list) n += row.Type() == type;
  return n;
}

}  // namespace mf
