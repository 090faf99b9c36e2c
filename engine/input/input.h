// Input: the pointer (the mouse, or the first finger on a touch screen) as the game reads it.
// The window layer feeds what the platform reports through Input::FeedPointer; a
// ScriptedPointer (engine/input/scripted_pointer.h) feeds the same way in tests and tools.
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

}  // namespace eng::Input
