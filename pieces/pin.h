// Pin: the piece the player drags out of the way. Whenever the pointer moves in the pin's
// pull direction the pin slides out along its parent's y axis by that distance (never back);
// once it has been pulled, releasing it sends it flying out along that axis for two seconds.
// The pin shows the stick skin the player selected: its direct children are the skins in
// skin-number order, each skin from 1 on having a child "pPinCylinder" stretched to the
// base pin's length. A pin with a PinLock beside it does not slide while its key pin is in.
//
// Template fields: "pinType" (None, Hor, Ver), "dirX" (Left, Right), "dirY" (Down, Up),
// "speed", "tmBasePin" (path of the base stick's part whose y scale is the length).
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/registry.h"

namespace eng {
class Routine;
}

namespace mf {

class Pin : public eng::Component {
 public:
  enum class EType { None = 0, Hor = 1, Ver = 2 };
  enum class EDir { Left = 0, Right = 1, Down = 2, Up = 3, None = 4 };

  EType type = EType::None;
  EDir dirX = EDir::Left;
  EDir dirY = EDir::Down;
  float time = 0.0f;
  float speed = 80.0f;
  glm::vec3 dragPos{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec3 lastMousePos{0.0f};
  EDir dragDirX = EDir::Left;
  EDir dragDirY = EDir::Down;
  bool isPull = false;
  eng::Ref<eng::GameObject> tmBasePin;
  float pinLength = 0.0f;

  void Awake() override;  // stick skin set-up
  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;

 private:
  // The point under the pointer in the screen-parallel plane through the pin.
  glm::vec3 PointerWorldPosition() const;
  eng::Routine OnMove();
};

}  // namespace mf

MF_ENUM_NAMES(mf::Pin::EType, "None", "Hor", "Ver");
MF_ENUM_NAMES(mf::Pin::EDir, "Left", "Right", "Down", "Up", "None");
