/*
 * Forwards gift table queries to CsvManager, whose accessor loads the table on demand.
 */
#include "data/data_manager.h"

#include "data/csv_manager.h"
#include "engine/resources/registry.h"

namespace mf {

MF_REGISTER_COMPONENT(DataManager);

const GiftRewardData* DataManager::GetGiftReward(int index) {
  // Points into the table's own row list, not at a copy.
  _giftReward = CsvManager::Inst()->GiftReward().Get(index);
  return _giftReward;
}

int DataManager::GiftRewardCount() { return CsvManager::Inst()->GiftReward().listCount(); }

}  // namespace mf
