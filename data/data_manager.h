// DataManager: the game's read access to its tables (today the gift reward table).
#pragma once
#include "data/gift_reward_data.h"
#include "foundation/singleton.h"

namespace mf {

class DataManager : public GSingletonMono<DataManager> {
 public:
  // The gift row at a 0-based position, or nullptr outside the table.
  const GiftRewardData* GetGiftReward(int index);
  int GiftRewardCount();

 private:
  const GiftRewardData* _giftReward = nullptr;  // the row answered last
};

}  // namespace mf
