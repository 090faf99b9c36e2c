/*
 * Moves a content rectangle within a viewport by drag, wheel, glide or code. These paths meet in
 * SetOffset, which clamps to the current Range, writes the content's anchoredPosition and calls
 * the listeners if it changed. BeginDrag records the starting points that Drag measures from.
 * During the drag LateUpdate samples the speed, and after EndDrag it uses that speed for the
 * glide.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/resources/registry.h"

namespace eng::ui {

MF_REGISTER_COMPONENT(ScrollRect, Field("content", &ScrollRect::content), Field("viewport", &ScrollRect::viewport),
                      Field("horizontal", &ScrollRect::horizontal), Field("vertical", &ScrollRect::vertical),
                      Field("inertia", &ScrollRect::inertia), Field("decelerationRate", &ScrollRect::decelerationRate),
                      Field("scrollSensitivity", &ScrollRect::scrollSensitivity));

glm::vec2 ScrollRect::Range() const {
  RectTransform* c = content.get();
  if (!c) return glm::vec2(0.0f);
  Geom view, inner;
  UiSystem& ui = System();
  GameObject* viewGo = viewport ? &viewport->gameObject() : &gameObject();
  if (!ui.GeomOf(viewGo, view) || !ui.GeomOf(&c->gameObject(), inner)) return glm::vec2(0.0f);
  // Dividing out the scales gives sizes in the units of anchoredPosition: content 1000 tall in a
  // view of 600 can move 400. Content smaller than the view gives 0 and stays put.
  const glm::vec2 viewSize = view.size / view.scale, contentSize = inner.size / inner.scale;
  return glm::max(contentSize - viewSize, glm::vec2(0.0f));
}

glm::vec2 ScrollRect::Clamp(glm::vec2 o) const {
  const glm::vec2 r = Range();
  // Content moves left to show its right side, so x is zero or negative, while y rises from 0. An
  // axis that is switched off keeps the offset it was given.
  o.x = horizontal ? std::clamp(o.x, -r.x, 0.0f) : o.x;
  o.y = vertical ? std::clamp(o.y, 0.0f, r.y) : o.y;
  return o;
}

void ScrollRect::SetOffset(glm::vec2 o) {
  RectTransform* c = content.get();
  if (!c) return;
  o = Clamp(o);
  if (o == c->anchoredPosition) return;
  c->anchoredPosition = o;
  auto listeners = onValueChanged;
  for (auto& l : listeners)
    if (l) l(o);
}

float ScrollRect::UnitsPerCanvas() const {
  Geom g;
  return System().GeomOf(&gameObject(), g) && g.scale.y > 0 ? 1.0f / g.scale.y : 1.0f;
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const glm::vec2 r = Range();
  const glm::vec2 o = content ? content->anchoredPosition : glm::vec2(0.0f);
  return {r.x > 0 ? -o.x / r.x : 0.0f, r.y > 0 ? o.y / r.y : 0.0f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  const glm::vec2 r = Range();
  SetOffset({-p.x * r.x, p.y * r.y});
}

void ScrollRect::BeginDrag(glm::vec2 at) {
  if (!content) return;
  dragging_ = true;
  pointerStart_ = at;
  contentStart_ = content->anchoredPosition;
  lastOffset_ = contentStart_;
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::Drag(glm::vec2 at) {
  if (!dragging_ || !content) return;
  // Measured from the press point, not from the last step, so a pointer dragged past the end must
  // come back as far before the content moves again.
  glm::vec2 d = (at - pointerStart_) * UnitsPerCanvas();
  if (!horizontal) d.x = 0.0f;
  if (!vertical) d.y = 0.0f;
  SetOffset(contentStart_ + d);
}

void ScrollRect::EndDrag(glm::vec2 at) {
  // The release point is applied first, since Drag does nothing once dragging_ is false.
  Drag(at);
  dragging_ = false;
}

void ScrollRect::Wheel(glm::vec2 notches) {
  RectTransform* c = content.get();
  if (!c || dragging_) return;  // the finger holding the content wins
  velocity_ = glm::vec2(0.0f);
  // Away from the player shows what lies above (or, to the right, what lies right).
  glm::vec2 o = c->anchoredPosition;
  if (horizontal) o.x -= notches.x * scrollSensitivity;
  if (vertical) o.y -= notches.y * scrollSensitivity;
  SetOffset(o);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  const float dt = Engine::Get().time().unscaledDeltaTime;
  if (!c || dt <= 0.0f) return;
  if (dragging_) {
    // The glide keeps the speed of the last moments of the drag.
    const glm::vec2 now = (c->anchoredPosition - lastOffset_) / dt;
    // Blends in this frame's speed with weight 0.2 at 0.02 s, so one uneven frame does not decide
    // the fling. The cap holds the weight at 1 for frames over 0.1 s.
    velocity_ = glm::mix(velocity_, now, std::min(1.0f, dt * 10.0f));
    lastOffset_ = c->anchoredPosition;
    return;
  }
  if (!inertia || glm::length(velocity_) < 1.0f) {
    velocity_ = glm::vec2(0.0f);
    return;
  }
  // The power of dt makes the slowdown independent of the frame rate: at 0.135, a speed of 600
  // falls to 81 after one second.
  velocity_ *= std::pow(decelerationRate, dt);
  const glm::vec2 want = c->anchoredPosition + velocity_ * dt;
  const glm::vec2 got = Clamp(want);
  // Reaching an end stops the glide on that axis and leaves the other running.
  if (got.x != want.x) velocity_.x = 0.0f;
  if (got.y != want.y) velocity_.y = 0.0f;
  SetOffset(got);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

}  // namespace eng::ui
