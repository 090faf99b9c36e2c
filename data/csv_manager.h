// CsvManager: owns the game's CSV tables and their load list. It registers "Data/Gift" and
// "Data/SkinNames" when it is created; the start-up screen drives csvMgr().Load() once per frame, and any read of
// a table through its accessor loads it on the spot if that has not happened yet.
#pragma once
#include "data/gift_reward_csv.h"
#include "data/skin_name_csv.h"
#include "foundation/csv.h"
#include "foundation/singleton.h"

namespace mf {

class CsvManager : public GSingletonMono<CsvManager> {
 public:
  GCSVManager& csvMgr() { return _csvMgr; }
  // The gift reward table, loaded first if it is not yet.
  GiftRewardCsv& GiftReward();
  // The skins' names, loaded first if they are not yet.
  SkinNameCsv& SkinNames();

  void Awake() override;

 private:
  GCSVManager _csvMgr;
  GiftRewardCsv _giftReward;
  SkinNameCsv _skinNames;
};

}  // namespace mf
