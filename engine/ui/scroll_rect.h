// ScrollRect: a scroll view. "Viewport" (with a RectMask) shows part of "Content", whose
// top-left corner is anchored at the viewport's top-left. Dragging moves the content
// within its bounds; let go, it glides on and slows down (inertia), so a touch fling
// carries it on. A drag that starts on a button inside does not click it. The mouse wheel
// over it moves the content `scrollSensitivity` canvas units a notch, within the same bounds.
#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

class ScrollRect : public Component, public DragHandler, public WheelHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;                             // velocity left after one second
  float scrollSensitivity = 120.0f;                            // canvas units per notch of the wheel
  std::vector<std::function<void(glm::vec2)>> onValueChanged;  // content offset

  glm::vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  // How far the content can move: x in [-range.x, 0], y in [0, range.y].
  glm::vec2 Range() const;
  // Scroll position: 0 at the top (or left), 1 at the bottom (or right).
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);

  void BeginDrag(glm::vec2 at) override;
  void Drag(glm::vec2 at) override;
  void EndDrag(glm::vec2 at) override;
  void Wheel(glm::vec2 notches) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  glm::vec2 Clamp(glm::vec2 offset) const;
  void SetOffset(glm::vec2 offset);
  float UnitsPerCanvas() const;

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f}, contentStart_{0.0f}, lastOffset_{0.0f}, velocity_{0.0f};
};

}  // namespace eng::ui
