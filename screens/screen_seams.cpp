/*
 * Answers each screen call with nothing: the lookups return null and the rest do nothing, so
 * callers must accept null.
 */
#include "screens/screen_seams.h"

namespace mf::screens {

eng::GameObject* FailScreen() { return nullptr; }
eng::GameObject* ClearScreen() { return nullptr; }
void EnsureHud() {}
void UpdateHudLevel() {}
void OpenGiftBoxFilled() {}
void OpenHint() {}
void SetCheatMonoBallsToggle(bool) {}
void CloseHint() {}
void RemoveHintHand() {}
void ShowHintHand(int, const glm::vec3&) {}

}  // namespace mf::screens
