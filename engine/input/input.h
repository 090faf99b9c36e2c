// Input: the pointer (the mouse, or the first finger on a touch screen) as the game reads it,
// and the mouse wheel. The window layer feeds what the platform reports through
// Input::FeedPointer and Input::FeedWheel; a ScriptedPointer (engine/input/scripted_pointer.h)
// feeds the same way in tests and tools, and tests feed the wheel directly.
// Positions are screen pixels with the origin at the bottom left, like the camera's screen
// space. What is fed is taken in at the next frame's input phase (PointerSystem), which also
// routes presses to the colliders under the pointer.
#pragma once
#include <glm/glm.hpp>

namespace eng::Input {

// The pointer's screen position (z = 0).
glm::vec3 mousePosition();
// Button 0 is the pointer: held now, pressed this frame, released this frame.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);

// One pointer sample from the platform: where it is and whether it is pressed. Call it for
// every press, release and motion; samples queue up until the next frame.
void FeedPointer(const glm::vec2& screen, bool pressed);
// A turn of the mouse wheel (or a touchpad's two-finger scroll) with the mouse at a screen
// point: notches to the right (x) and away from the player (y). Queued like the pointer's
// samples; the interface scrolls the scroll view under the point.
void FeedWheel(const glm::vec2& screen, const glm::vec2& notches);

}  // namespace eng::Input
