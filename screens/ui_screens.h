// UiScreens: the screens' side of GameScreens. The popup root and the blur come from the
// UiManager; the HUD and the end-of-level screens answer for themselves. The gift box,
// hint and cheat-panel screens come later; until each one exists its call finds nothing.
#pragma once
#include "data/game_screens.h"

namespace mf {

class UiScreens : public GameScreens {
 public:
  eng::Transform* PopupRoot() override;
  void SetPopupBlur(bool on) override;
  eng::GameObject* FailScreen() override;
  eng::GameObject* ClearScreen() override;
  void EnsureHud() override;
  void UpdateHudLevel() override;
  void SetCheatMonoBallsToggle(bool on) override;
};

// Installs one UiScreens for the rest of the run (the app does this at start-up).
void InstallUiScreens();

}  // namespace mf
