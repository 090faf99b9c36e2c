/*
 * Turns pointer presses into clicks, toggles and slider values, and shows each element's state.
 * OnPress, OnHover and OnRelease update two flags; ApplyLook turns these into a tint and a press
 * scale, and a release that counts as a click ends in OnClick, which Button and Toggle override.
 * Slider takes its value from drags instead. A Toggle lists itself in its group when enabled, and
 * the group clears the others when one turns on. New state is stored before listeners are called,
 * so they can read it.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_fields.h"

MF_ENUM_NAMES(eng::ui::Slider::EDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

namespace eng::ui {

#define MF_SELECTABLE_FIELDS(C)                                                                 \
  UiField<C>("interactable", &C::interactable), UiField<C>("targetGraphic", &C::targetGraphic), \
      UiField<C>("normalColor", &C::normalColor), UiField<C>("pressedColor", &C::pressedColor), \
      UiField<C>("disabledColor", &C::disabledColor), UiField<C>("pressedScale", &C::pressedScale)

MF_REGISTER_COMPONENT(Button, MF_SELECTABLE_FIELDS(Button), UiField<Button>("onClick", &Button::onClickMethods),
                      UiField<Button>("clickSound", &Button::clickSound));
MF_REGISTER_COMPONENT(Toggle, MF_SELECTABLE_FIELDS(Toggle), UiField<Toggle>("isOn", &Toggle::isOn),
                      UiField<Toggle>("checkmark", &Toggle::checkmark), UiField<Toggle>("group", &Toggle::group),
                      UiField<Toggle>("onValueChanged", &Toggle::onValueChangedMethods));
MF_REGISTER_COMPONENT(ToggleGroup, UiField<ToggleGroup>("allowSwitchOff", &ToggleGroup::allowSwitchOff));
// "value" fills initialValue, which Slider::Awake turns into value_; changing the field afterwards
// does not move the slider.
MF_REGISTER_COMPONENT(Slider, MF_SELECTABLE_FIELDS(Slider), UiField<Slider>("minValue", &Slider::minValue),
                      UiField<Slider>("maxValue", &Slider::maxValue),
                      UiField<Slider>("wholeNumbers", &Slider::wholeNumbers),
                      UiField<Slider>("direction", &Slider::direction), UiField<Slider>("fillRect", &Slider::fillRect),
                      UiField<Slider>("handleRect", &Slider::handleRect),
                      UiField<Slider>("value", &Slider::initialValue));

// ---- Selectable ----

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
  ApplyLook();
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the element's own object, so a CanvasGroup there counts too; one that is
  // not interactable is enough to block the element.
  for (Transform* t = &transform(); t; t = t->parent())
    if (CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>())
      if (!g->interactable) return false;
  return true;
}

void Selectable::OnPress() {
  pressed_ = true;
  inside_ = true;
  ApplyLook();
}

void Selectable::OnHover(bool inside) {
  inside_ = inside;
  ApplyLook();
}

void Selectable::OnRelease(bool inside) {
  // Decided before the flags are cleared, and IsInteractable is asked again, so an element
  // disabled during the press gives no click. OnClick comes last because a listener may destroy
  // this object.
  const bool click = pressed_ && inside && IsInteractable();
  pressed_ = inside_ = false;
  ApplyLook();
  if (click) OnClick();
}

void Selectable::OnDisable() {
  // Forgets a press in progress, so the element does not come back looking pressed and a later
  // release is no click.
  pressed_ = inside_ = false;
  ApplyLook();
}

void Selectable::ApplyLook() {
  const bool interact = IsInteractable();
  const bool down = pressed_ && inside_ && interact;
  // Selectable::LateUpdate runs this again, so a tint set elsewhere on the target graphic is
  // overwritten. Disabled wins over pressed.
  if (Graphic* g = targetGraphic.get()) g->tint = !interact ? disabledColor : down ? pressedColor : normalColor;
  if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->pressScale = down ? pressedScale : 1.0f;
}

bool Selectable::CallUp(const std::string& method) {
  for (Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (c->CallMethod(method)) return true;
  return false;
}

// ---- Button ----

void Button::OnClick() {
  ++clickCount;
  if (AudioSource* s = clickSound.get()) s->Play();
  // A listener may destroy the button or edit its lists: the copies keep the loops valid, and
  // `self` stops further calls once the button is gone.
  Ref<Button> self = this;
  auto listeners = onClick;
  for (auto& l : listeners)
    if (l && self) l();
  auto methods = onClickMethods;
  for (auto& m : methods)
    if (self) CallUp(m);
}

// ---- Toggle ----

void Toggle::Awake() {
  Selectable::Awake();
  if (GameObject* c = checkmark.get()) c->SetActive(isOn);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group.get()) {
    bool listed = false;
    // OnEnable can run more than once, so the search prevents a second entry.
    for (auto& t : g->toggles) listed = listed || t.get() == this;
    if (!listed) g->toggles.emplace_back(this);
  }
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn) return;
  // The last lit toggle of a group stays on unless allowSwitchOff is set: with A on and B off,
  // clicking A does nothing, while clicking B lights B and clears A.
  if (!on && group && !group->allowSwitchOff && !group->AnyOtherOn(this)) return;
  isOn = on;
  if (GameObject* c = checkmark.get()) c->SetActive(isOn);
  if (on && group) group->Switched(this);
  if (!notify) return;
  Ref<Toggle> self = this;
  auto listeners = onValueChanged;
  for (auto& l : listeners)
    if (l && self) l(isOn);
  for (auto& m : onValueChangedMethods)
    if (self) CallUp(m);
}

void Toggle::OnClick() { SetIsOn(!isOn); }

void ToggleGroup::Switched(Toggle* on) {
  for (auto& t : toggles)
    if (Toggle* other = t.get(); other && other != on && other->isOn) {
      // Written directly, not through SetIsOn, whose last-one-on rule has nothing to protect here:
      // `on` is already lit.
      other->isOn = false;
      if (GameObject* c = other->checkmark.get()) c->SetActive(false);
      auto listeners = other->onValueChanged;
      for (auto& l : listeners)
        if (l) l(false);
    }
}

bool ToggleGroup::AnyOn() const {
  for (auto& t : toggles)
    if (t && t->isOn) return true;
  return false;
}

// The toggle that asks is still on at that moment in SetIsOn, so it must be left out.
bool ToggleGroup::AnyOtherOn(const Toggle* self) const {
  for (auto& t : toggles)
    if (t && t.get() != self && t->isOn) return true;
  return false;
}

// ---- Slider ----

void Slider::Awake() {
  // A slider's look is its fill, not a tint.
  value_ = std::clamp(initialValue, minValue, maxValue);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float v, bool notify) {
  // std::clamp needs its lower bound first, so the bounds are sorted in case minValue is the
  // larger.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  // Redrawn even when the value is the same, so a changed range or direction shows after the next
  // SetValue.
  UpdateVisuals();
  if (!changed || !notify) return;
  auto listeners = onValueChanged;
  for (auto& l : listeners)
    if (l) l(value_);
}

void Slider::SetFromPointer(glm::vec2 at, const Geom& g) {
  float f = 0.0f;
  switch (direction) {
    case EDirection::LeftToRight:
      f = (at.x - g.min.x) / std::max(g.size.x, 1e-4f);
      break;
    case EDirection::RightToLeft:
      f = 1.0f - (at.x - g.min.x) / std::max(g.size.x, 1e-4f);
      break;
    case EDirection::BottomToTop:
      f = (at.y - g.min.y) / std::max(g.size.y, 1e-4f);
      break;
    case EDirection::TopToBottom:
      f = 1.0f - (at.y - g.min.y) / std::max(g.size.y, 1e-4f);
      break;
  }
  // For RightToLeft and a slider from x 100 to 300, a pointer at 150 gives 1 - 0.25 = 0.75, which
  // is 7.5 in a range of 0 to 10. Points outside the rectangle land on the ends.
  SetValue(minValue + std::clamp(f, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::Drag(glm::vec2 at) {
  Geom g;
  if (IsInteractable() && System().GeomOf(&gameObject(), g)) SetFromPointer(at, g);
}

void Slider::UpdateVisuals() {
  const float f = std::clamp(normalizedValue(), 0.0f, 1.0f);
  const bool horizontal = direction == EDirection::LeftToRight || direction == EDirection::RightToLeft;
  const bool reversed = direction == EDirection::RightToLeft || direction == EDirection::TopToBottom;
  if (RectTransform* fill = fillRect.get()) {
    glm::vec2 a0(0.0f), a1(1.0f);
    int axis = horizontal ? 0 : 1;
    // At f = 0.3 a reversed fill spans 0.7 to 1 and a normal one 0 to 0.3; the zero offsets below
    // make it exactly that span.
    if (reversed)
      a0[axis] = 1.0f - f;
    else
      a1[axis] = f;
    fill->anchorMin = a0;
    fill->anchorMax = a1;
    fill->anchoredPosition = glm::vec2(0.0f);
    fill->sizeDelta = glm::vec2(0.0f);
  }
  if (RectTransform* handle = handleRect.get()) {
    int axis = horizontal ? 0 : 1;
    float at = reversed ? 1.0f - f : f;
    // Only the anchors on the sliding axis change, so the handle keeps its sizeDelta, its offset
    // and its place across the slider.
    handle->anchorMin[axis] = handle->anchorMax[axis] = at;
  }
}

}  // namespace eng::ui
