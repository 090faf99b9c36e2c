// The gift box screens. GiftBoxFilled replaces the clear screen when a clear fills the gift
// meter: a rewarded video opens the box (the gift is won and GiftBoxOpen shows it), or the
// player continues after three seconds, which empties the meter and keeps the same gift.
// Neither screen pays coins. The full box switches the blur on over the cleared level, like
// the clear screen it stands in for; both switch it off when moving on. Both come from their templates under the popup root
// ("Prefabs/UI/GiftBoxFilled", "Prefabs/UI/GiftBoxOpen") and are destroyed when done.
#pragma once
#include <vector>

#include "data/gift_reward_data.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "screens/ui_base.h"

namespace mf {

// goButtons: 0 open with a video (OnGetReward), 1 its stand-in while no video is ready,
// 2 continue without the gift (OnContinue), shown after three seconds.
class GiftBoxFilled : public PellUIBase<GiftBoxFilled> {
 public:
  GiftBoxFilled();

  static GiftBoxFilled* OnCreate();
  void OnGetReward();
  void OnContinue();
  void OnNextLv();

  void OnEnable() override;
  void Update() override;

  std::vector<eng::Ref<eng::GameObject>> goButtons;  // template field
  bool _isGetReward = false;

 private:
  void OnCallBack(bool _error);
  void OnButtonActivate();
  eng::Routine rewardButtonDisplay();

  eng::RoutineId OnBtnDisplay = 0;
  float shakeTime_ = 0.0f;
};

// Showing a gift plays its reveal over kRevealEnd seconds: the shut box shakes harder and
// harder, then bursts open at kOpenAt (a white flash, confetti, the lid flying off, a fanfare
// and a strong tap of the vibrator) and the won skin grows out of it with its glow.
class GiftBoxOpen : public PellUIBase<GiftBoxOpen> {
 public:
  static constexpr float kOpenAt = 0.5f;
  static constexpr float kRevealEnd = 1.5f;
  static constexpr float kSkinStartScale = 0.15f;

  GiftBoxOpen();

  static GiftBoxOpen* OnCreate();
  void OnDisplayItem(const GiftRewardData& gift);
  void OnNextLv();

  void OnEnable() override;
  void Update() override;

  // Seconds into the reveal; below 0 when none is playing.
  float revealTime() const { return revealTime_; }

  eng::Ref<eng::ui::Image> _rewardImg;
  eng::Ref<eng::GameObject> _tmTxt;

 private:
  void ShowReveal(float t);
  void BurstOpen();

  float revealTime_ = -1.0f;
  bool burst_ = false;
};

}  // namespace mf
