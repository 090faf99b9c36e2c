// Shop: the popup in which the player dresses the balls and the pins. Two tabs, Ball and
// Stick, each a scrolling grid of cells (ShopNode): the default skin first, then the skins
// of that kind in the gift table's order, unlocked by gift boxes; nothing is bought. It
// shows the player's coins. Closing it after a change builds the level in play again, so the
// new skins show at once. Created from "Prefabs/UI/Store" under the popup root (the HUD's
// shop button) and destroyed on close.
#pragma once
#include <vector>

#include "data/gift_reward_data.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "screens/ui_base.h"

namespace mf {

class Shop : public PellUIBase<Shop> {
 public:
  enum class eType { Ball = 0, Stick = 1 };
  static const char* TypeName(eType t) { return t == eType::Ball ? "Ball" : "Stick"; }

  Shop();

  static Shop* OnCreate();
  void OnClose();

  void OnEnable() override;

  eType _type = eType::Ball;
  std::vector<eng::Ref<eng::ui::Toggle>> _toggleList;
  std::vector<eng::Ref<eng::ui::ScrollRect>> _scrollList;
  std::vector<eng::Ref<eng::ui::ScrollRect>> _scrollArray;
  eng::Ref<eng::GameObject> _currentTap;
  eng::Color activeColor{1.0f}, deactiveColor{1.0f};
  GiftRewardData rewardData;
  int cashedBall = 0, cashedStick = 0;

 private:
  void OnToggleChange(eng::ui::Toggle* tg);
  void SetUpCells();

  eng::Ref<eng::ui::Text> coinLabel_;
  bool wired_ = false;
};

}  // namespace mf
