// GiftRewardManager: knows the gift the meter is filling towards (the row at the player's
// CurGift) and moves on to the next one once a gift has been collected. The table is walked
// once in file order: no skipping, no wrap-around. After the last gift CurGift equals the row
// count and `gift` stays on the last row.
#pragma once
#include "data/gift_reward_data.h"
#include "foundation/singleton.h"

namespace mf {

class GiftRewardManager : public GSingletonMono<GiftRewardManager> {
 public:
  // The current gift row; nullptr before the first frame or when the table is empty.
  const GiftRewardData* gift() const { return _gift; }
  void SetGift(const GiftRewardData* g) { _gift = g; }

  // Advances CurGift by one and saves the player's data (nothing past the last row).
  void OnSetNextReward();
  // Entry point for the level clear screen's controls: parks that screen and opens the full
  // gift box. The game's own flow opens the gift box through the game manager.
  void OnGifboxFilled();

  void Start() override;  // picks the gift at the stored CurGift

 private:
  const GiftRewardData* _gift = nullptr;  // rows live as long as the table (all run long)
};

}  // namespace mf
