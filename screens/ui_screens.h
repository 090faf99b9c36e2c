// UiScreens: the screens' side of GameScreens. The popup root and the blur come from the
// UiManager; the HUD, the end-of-level screens, the hint panel and hand and the first-time
// guide answer for themselves, and so do the gift box screens. The cheat panel comes later;
// until then its call finds nothing.
#pragma once
#include "data/game_screens.h"

namespace mf {

class UiScreens : public GameScreens {
 public:
  eng::Transform* PopupRoot() override;
  void SetPopupBlur(bool on) override;
  eng::GameObject* FailScreen() override;
  eng::GameObject* ClearScreen() override;
  bool EndScreenShown() override;
  void EnsureHud() override;
  void UpdateHudLevel() override;
  void SetCheatMonoBallsToggle(bool on) override;
  void OpenHint() override;
  void OpenGiftBoxFilled() override;
  void CloseHint() override;
  void RemoveHintHand() override;
  void ShowHintHand(HandSide side, const glm::vec3& targetPos) override;
  void ShowGuide(eng::GameObject* owner, const std::string& caption, const glm::vec3& from,
                 const glm::vec3& to) override;
  void CloseGuide() override;
};

// Installs one UiScreens for the rest of the run (the app does this at start-up).
void InstallUiScreens();

}  // namespace mf
