// UILevelClear: the popup after a cleared level (when the gift meter does not fill). It
// removes the cleared level, adds one gift point and animates the meter, counts up the
// level's coins, offers to double them through a rewarded video from level 3 on, and after
// a delay shows the continue button; continuing may show an interstitial, then pays the
// coins, saves and starts the next level. Taken from the pool ("Prefabs/UI/Level Clear")
// under the popup root, so one object serves every clear and keeps its fields between.
//
// goButtons: 0 the double-coin offer (OnDouble), 1 its stand-in while no video is ready,
// 2 continue (OnGoNext).
#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/ui_base.h"

namespace eng {
class Animation;
}

namespace mf {

class UILevelClear : public PellUIBase<UILevelClear> {
 public:
  UILevelClear();

  std::vector<eng::Ref<eng::GameObject>> goButtons;  // template field

  static UILevelClear* OnCreate();
  void OnDouble();  // button 0
  void OnGoNext();  // button 2
  void OnNextLv();  // pays, saves, next level; also the interstitial's closed callback

  void OnEnable() override;

  // What the screen shows (tests and tools read them).
  int clearCoin() const { return _clearCoin; }
  bool isGetReward() const { return _isGetReward; }
  float previousPoint() const { return _previousPoint; }
  float curPoint() const { return _curPoint; }

 private:
  void OnCallback(bool _error);
  void OnButtonActivate();
  eng::Routine continueButtonDisplay();
  eng::Routine OnUpdatePoint();
  eng::Routine updateCoin(int start, int end);
  void Tick();

  eng::Ref<eng::ui::Slider> _slider;
  float _previousPoint = 0.0f;
  float _curPoint = 0.0f;
  eng::Ref<eng::ui::Text> _text;
  float timeScale = 0.0f;
  eng::RoutineId pointUpdate = 0;
  eng::Ref<eng::GameObject> giftBox_, giftBoxFull_, getCoin_;
  eng::Ref<eng::ui::Text> coinText_;
  int _clearCoin = 0;
  eng::RoutineId coinCounting = 0;
  bool _isGetReward = false;
};

}  // namespace mf
