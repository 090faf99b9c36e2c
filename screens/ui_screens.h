// UiScreens: the screens' side of GameScreens. The popup root and the blur come from the
// UiManager; the screens themselves arrive with the user-interface toolkit, and until each
// one exists its call finds nothing.
#pragma once
#include "data/game_screens.h"

namespace mf {

class UiScreens : public GameScreens {
 public:
  eng::Transform* PopupRoot() override;
  void SetPopupBlur(bool on) override;
};

// Installs one UiScreens for the rest of the run (the app does this at start-up).
void InstallUiScreens();

}  // namespace mf
