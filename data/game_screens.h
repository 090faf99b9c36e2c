// GameScreens: every call the game makes into its screens (end-of-level screens, HUD, gift
// box, hint panel, cheat panel, the popup root and the blur behind popups), as one interface
// that the callers own and screens/ implements. Until the screens install their
// implementation, the do-nothing default answers every call: no screen, no popup root, and
// the game plays on without them, as every caller copes with absence.
//
// It lives in data/ rather than game/ because the gift reward manager (data/) calls it too:
// data/ is the lowest layer that all of its callers (data, game, pieces) share, and the
// screens above implement it without any of its callers including screens/.
#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace mf {

class GameScreens {
 public:
  enum class HandSide { Left = 0, Right = 1 };

  virtual ~GameScreens() = default;

  // The installed screens, or the do-nothing default when none are installed.
  static GameScreens& Get();
  // Installs the screens' implementation; nullptr puts the default back. The caller keeps
  // ownership and uninstalls before destroying it.
  static void Install(GameScreens* screens);

  // The root that popups (end-of-level screens included) are created and parked under.
  virtual eng::Transform* PopupRoot() { return nullptr; }
  // Switches the blur camera behind popups on or off.
  virtual void SetPopupBlur(bool on) {}
  // The level fail screen's object when one exists (a screen parked in the pool counts).
  virtual eng::GameObject* FailScreen() { return nullptr; }
  // The level clear screen's object when one exists (parked counts).
  virtual eng::GameObject* ClearScreen() { return nullptr; }
  // A screen that ends a level is in front: the clear, the fail or a gift box screen.
  virtual bool EndScreenShown() { return false; }
  // Creates the level HUD when none exists.
  virtual void EnsureHud() {}
  // Shows the stored level number in the HUD.
  virtual void UpdateHudLevel() {}
  // Opens the full gift box popup (nothing when one is open already).
  virtual void OpenGiftBoxFilled() {}
  // Opens the hint panel (nothing when one is open already).
  virtual void OpenHint() {}
  // Sets the cheat panel's mono-balls toggle.
  virtual void SetCheatMonoBallsToggle(bool on) {}
  // Closes the hint panel when one is open (a pin was pressed).
  virtual void CloseHint() {}
  // Removes the hint hand when one is shown (a pin was pressed).
  virtual void RemoveHintHand() {}
  // Shows the hint hand pointing from `side` at a world point.
  virtual void ShowHintHand(HandSide side, const glm::vec3& targetPos) {}
  // Shows the first-time guide of the level `owner`: a hand dragging from the world point
  // `from` to `to`, over and over, and `caption` under the HUD. It goes with its level.
  virtual void ShowGuide(eng::GameObject* owner, const std::string& caption, const glm::vec3& from,
                         const glm::vec3& to) {}
  // Takes the guide away (the player pulled a pin).
  virtual void CloseGuide() {}
};

}  // namespace mf
