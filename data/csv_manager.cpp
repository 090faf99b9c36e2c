/*
 * Awake pairs each table's address with its path, so the accessors can load a table by passing
 * that address alone.
 */
#include "data/csv_manager.h"

#include "engine/resources/registry.h"

namespace mf {

MF_REGISTER_COMPONENT(CsvManager);

void CsvManager::Awake() {
  GSingletonMono<CsvManager>::Awake();
  _csvMgr.Add(&_giftReward, "Data/Gift");
  _csvMgr.Add(&_skinNames, "Data/SkinNames");
}

GiftRewardCsv& CsvManager::GiftReward() {
  _csvMgr.Load(&_giftReward);
  return _giftReward;
}

SkinNameCsv& CsvManager::SkinNames() {
  _csvMgr.Load(&_skinNames);
  return _skinNames;
}

}  // namespace mf
