// HudLevel: the level HUD. It shows the stored level number ("Text (SingleLv)") and the
// player's coins, and offers restart (OnReset), settings (OnPause) and the shop
// (OnAppearance). There is one HUD for the whole play, created with the first level under
// the HUD layer's "Level".
#pragma once
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/ui_base.h"

namespace mf {

class HudLevel : public PellUIBase<HudLevel> {
 public:
  HudLevel();

  eng::Ref<eng::ui::Text> singleLv;

  // Creates the HUD from "Prefabs/UI/Hud(Level)" under the HUD layer's "Level".
  static HudLevel* OnCreate();
  void OnUpdateLv();
  // Restart: the level is built again from its template; every end-of-level screen closes.
  // Between a clear and its screen it does nothing (the button shows disabled), so a won
  // level cannot be thrown away; a failed level restarts at once.
  void OnReset();
  // The settings screen and the shop come with their own screens.
  void OnPause();
  void OnAppearance();

  void Awake() override;
  void LateUpdate() override;

 private:
  eng::Ref<eng::ui::Text> gold_;
  // Off between a clear and its screen: both would build the cleared level again.
  eng::Ref<eng::ui::Button> reset_, shop_;
  int shownGold_ = -1;
};

}  // namespace mf
