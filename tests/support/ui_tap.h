// A player's tap on an interface element: a press and a release at its centre, through the
// engine's pointer path (the element must be laid out; nothing checks it is on top).
#pragma once
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/input/scripted_pointer.h"
#include "engine/ui/ui_system.h"

namespace mf::test {

// False when the element has no place on screen.
inline bool TapCentre(const eng::GameObject* go) {
  eng::ui::System().Refresh();
  glm::vec4 r(0.0f);
  if (!go || !eng::ui::System().ScreenRect(go, r)) return false;
  eng::ScriptedPointer pointer;
  pointer.PressScreen({r.x + r.z * 0.5f, r.y + r.w * 0.5f}).Release();
  pointer.Run(1.0f / 60.0f);
  return true;
}

}  // namespace mf::test
