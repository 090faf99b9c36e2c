// Tunable constants of the game.
#pragma once

namespace mf {

struct PellConfig {
  static constexpr int INIT_COIN = 0;            // starting coins
  static constexpr int INIT_STAGE = 1;           // starting level number
  static constexpr int INIT_Bowl = 0;            // starting bowl skin
  static constexpr int MAX_STAGE = 30;           // level templates; above this a random one plays
  static constexpr bool INIT_HAPTIC = true;      // vibration on by default
  static constexpr bool INIT_Sound = true;       // sound on by default
  static constexpr int HintShow = 1;             // failed attempts from which the hint panel opens
  static constexpr int CoinMulti = 2;            // coin multiplier of the rewarded double-coin offer
  static constexpr int ShowCoinReward = 3;       // first level with the double-coin offer
  static constexpr float BtnDisplayTime = 5.0f;  // seconds before the clear screen's continue button
  static constexpr float GuideGrabBack = 0.8f;   // first-time guide: where the hand grabs, back from the pin's head
  static constexpr float GuideDrag = 3.0f;       // first-time guide: how far the hand drags the pin (world units)
};

}  // namespace mf
