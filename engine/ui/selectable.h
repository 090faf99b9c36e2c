// The pressable elements: Button, Toggle (with ToggleGroup) and Slider, on a common base.
//
// Selectable: `interactable` (and every CanvasGroup above it) decides whether it reacts.
// Its target graphic (the Graphic on its own object unless named) shows the state: normal,
// pressed (darker, and the element shrinks a little while the pointer holds it inside) or
// disabled (greyed). A non-interactable element still takes the press, so nothing under it
// gets one.
// Button: a click is a press and a release inside the button, with no drag in between;
// it then plays its click sound and calls its listeners and, by name, the methods listed in
// "onClick" on the nearest component above it that binds them ("OnGoNext").
// Toggle: a click flips `isOn` (within a group, turning one on turns the others off; the
// last one stays on unless the group allows none); "checkmark" is shown while on.
// Slider: `value` between min and max drives its fill rectangle (stretched from the start
// to the value) and its handle; when
// interactable, pressing and dragging along it sets the value.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1.0f};
  Color pressedColor{0.80f, 0.80f, 0.80f, 1.0f};
  Color disabledColor{0.62f, 0.62f, 0.62f, 0.75f};
  float pressedScale = 0.95f;

  // Its own flag and every CanvasGroup above it.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  // Pointer steps, sent by the interface's pointer routing.
  virtual void OnPress();
  virtual void OnHover(bool inside);  // while pressed: whether the pointer is still inside
  virtual void OnRelease(bool inside);
  virtual void OnClick() {}

  void Awake() override;
  void LateUpdate() override { ApplyLook(); }
  void OnDisable() override;

 protected:
  void ApplyLook();
  // Calls a method bound by name on this object or the nearest above it that has one.
  bool CallUp(const std::string& method);

  bool pressed_ = false, inside_ = false;
};

class Button : public Selectable {
 public:
  std::vector<std::string> onClickMethods;  // template field "onClick"
  std::vector<std::function<void()>> onClick;
  Ref<AudioSource> clickSound;
  int clickCount = 0;  // clicks so far (tests and tools watch it)

  void OnClick() override;
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  bool isOn = false;
  Ref<GameObject> checkmark;
  Ref<ToggleGroup> group;
  std::vector<std::string> onValueChangedMethods;  // template field "onValueChanged"
  std::vector<std::function<void(bool)>> onValueChanged;

  void SetIsOn(bool on, bool notify = true);
  void OnClick() override;
  void Awake() override;
  void OnEnable() override;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  std::vector<Ref<Toggle>> toggles;

  // A member turned on: the others go off.
  void Switched(Toggle* on);
  bool AnyOn() const;
  bool AnyOtherOn(const Toggle* self) const;
};

class Slider : public Selectable, public DragHandler {
 public:
  enum class EDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f, maxValue = 1.0f;
  bool wholeNumbers = false;
  EDirection direction = EDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  // Sets the value from a pointer point inside the slider's rectangle (canvas units).
  void SetFromPointer(glm::vec2 at, const Geom& g);

  void Awake() override;
  bool dragsAtOnce() const override { return true; }
  void BeginDrag(glm::vec2 at) override { Drag(at); }
  void Drag(glm::vec2 at) override;
  void EndDrag(glm::vec2 at) override { Drag(at); }

 private:
  void UpdateVisuals();
  float value_ = 0.0f;

 public:
  float initialValue = 0.0f;  // template field "value"
};

}  // namespace eng::ui
