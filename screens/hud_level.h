// HudLevel: the level HUD. It shows the stored level number ("Text (SingleLv)") and the
// player's coins, and offers restart (OnReset), settings (OnPause) and the shop
// (OnAppearance). There is one HUD for the whole play, created with the first level under
// the HUD layer's "Level".
#pragma once
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/coin_flight.h"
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
  // Coins fly from `from` (a screen's coin box) into the counter, which counts from `before`
  // up to `after` as they land. The coins are stored already; only the counter waits.
  void OnCoinsFly(const eng::GameObject* from, int before, int after);
  // The coins on their way, and the number the counter shows (tests read them).
  const CoinFlight* coinFlight() const { return flight_.get(); }
  int shownGold() const { return shownGold_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  eng::Ref<eng::ui::Text> gold_;
  // Off between a clear and its screen: both would build the cleared level again.
  eng::Ref<eng::ui::Button> reset_, shop_;
  int shownGold_ = -1;
  eng::Ref<CoinFlight> flight_;
};

}  // namespace mf
