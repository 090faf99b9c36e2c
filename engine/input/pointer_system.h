// PointerSystem: turns pointer samples into pointer events on colliders. In each frame's
// input phase it takes the queued samples (Input::FeedPointer) in order:
//   press    a ray from the main camera through the pointer picks the nearest collider; a
//            trigger volume counts only when its object has no solid collider of its own
//            (the floor's catch volume is not the floor; a volume alone is pressable).
//            OnPointerDown goes to the components of the collider's object and of its rigid
//            body's object.
//   release  OnPointerUp to the objects pressed, wherever the pointer is now.
// Every frame the pointer stays held after the press frame, OnPointerDrag goes to the objects
// pressed, even when the pointer has moved off them. Pointer events reach disabled
// components too, like physics events. A press that the user interface claims (its hit test
// says the pointer is over a widget) reaches no collider. While a capture is active (a
// full-screen ad), every sample goes to it alone: nothing is pressed, dragged or released
// in the game, and a press held when the capture began is released at once (a widget held
// then is let go without a click).
// The wheel (Input::FeedWheel) goes to the user interface in the same order as the samples
// around it, and changes nothing of the press; under a capture it goes nowhere.
#pragma once
#include <deque>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace eng {

class GameObject;
class ScriptedPointer;

// The user interface's side of the pointer: it sees each sample before the colliders do.
// A press it takes (PointerDown answers true) reaches no collider, and the moves and the
// release of that press go to it alone.
class UiPointerTarget {
 public:
  virtual ~UiPointerTarget() = default;
  virtual bool PointerDown(const glm::vec2& screen) = 0;
  virtual void PointerMove(const glm::vec2& screen) = 0;
  virtual void PointerUp(const glm::vec2& screen) = 0;
  // A turn of the wheel with the mouse at `screen` (Input::FeedWheel).
  virtual void PointerWheel(const glm::vec2& /*screen*/, const glm::vec2& /*notches*/) {}
  // Whether a press here goes to the interface even while a capture is active (an element
  // drawn over the capture's own layer, such as the testers' panel over a test ad).
  virtual bool TakesPressOverCapture(const glm::vec2& /*screen*/) const { return false; }
};

class PointerSystem : public EngineSystem {
 public:
  PointerSystem();
  ~PointerSystem() override;
  // The running engine's pointer system, or nullptr before first use.
  static PointerSystem* Current();

  void InputPhase() override;
  void Feed(const glm::vec2& screen, bool pressed);
  void FeedWheel(const glm::vec2& screen, const glm::vec2& notches);

  glm::vec2 position() const { return position_; }
  bool held() const { return held_; }
  bool pressedThisFrame() const { return downThisFrame_; }
  bool releasedThisFrame() const { return upThisFrame_; }
  // The object whose collider took the current press (nullptr when none).
  GameObject* pressedObject() const { return pressed_.get(); }

  // The user interface's hit test: true when a widget under the pointer takes the press.
  void SetUiHitTest(std::function<bool(const glm::vec2&)> overUi) { overUi_ = std::move(overUi); }
  // The user interface's pointer routing (nullptr = none). Not owned.
  void SetUiPointer(UiPointerTarget* ui) { ui_ = ui; }
  UiPointerTarget* uiPointer() const { return ui_; }
  // Whether the current press was taken by the user interface.
  bool pressOnUi() const { return uiHeld_; }

  // A modal layer over everything: while `active()` answers true, each sample goes to `feed`,
  // except a press the interface takes over it (TakesPressOverCapture), which goes on as usual
  // until its release.
  struct Capture {
    std::function<bool()> active;
    std::function<void(const glm::vec2& screen, bool pressed)> feed;
  };
  void SetCapture(Capture capture) { capture_ = std::move(capture); }

  // A scripted pointer plays one sample per frame before the queued samples are read.
  void SetScript(ScriptedPointer* script) { script_ = script; }
  ScriptedPointer* script() const { return script_; }

 private:
  struct Sample {
    glm::vec2 screen;
    bool pressed;
    bool wheel = false;  // a turn of the wheel, not a pointer sample
    glm::vec2 notches{0.0f};
  };
  void Press();
  void Release();
  void Send(void (*hook)(Component&));
  bool Captured() const { return capture_.active && capture_.active(); }
  // Ends the current press because a capture began; a held widget is not clicked.
  bool CancelHeld();

  std::deque<Sample> queue_;
  glm::vec2 position_{0.0f};
  bool held_ = false;
  bool downThisFrame_ = false, upThisFrame_ = false;
  Ref<GameObject> pressed_, pressedBody_;
  std::function<bool(const glm::vec2&)> overUi_;
  Capture capture_;
  UiPointerTarget* ui_ = nullptr;
  bool uiHeld_ = false;
  bool overCapture_ = false;  // the current press went to the interface over the capture
  ScriptedPointer* script_ = nullptr;
};

}  // namespace eng
