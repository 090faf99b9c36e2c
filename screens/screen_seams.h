// The calls the game flow makes into screens (HUD, end-of-level screens, gift box, cheat
// panel). The screens come with the user-interface toolkit; until a screen exists its call
// finds nothing and the game plays on without it, as every caller copes with absence.
#pragma once

#include <glm/vec3.hpp>

namespace eng {
class GameObject;
}

namespace mf::screens {

// The level fail screen's object when one exists (a screen parked in the pool counts).
eng::GameObject* FailScreen();
// The level clear screen's object when one exists (parked counts).
eng::GameObject* ClearScreen();
// Creates the level HUD when none exists.
void EnsureHud();
// Shows the stored level number in the HUD.
void UpdateHudLevel();
// Opens the full gift box popup (nothing when one is open already).
void OpenGiftBoxFilled();
// Opens the hint panel (nothing when one is open already).
void OpenHint();
// Sets the cheat panel's mono-balls toggle.
void SetCheatMonoBallsToggle(bool on);
// Closes the hint panel when one is open (a pin was pressed).
void CloseHint();
// Removes the hint hand when one is shown (a pin was pressed).
void RemoveHintHand();
// Shows the hint hand pointing from side `handDir` (0 = Left, 1 = Right) at a world point.
void ShowHintHand(int handDir, const glm::vec3& targetPos);

}  // namespace mf::screens
