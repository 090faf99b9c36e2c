// UiSystem: lays out every Canvas, routes the pointer to the interface, and hands the
// renderer the interface's drawing.
//
// Layout runs before pointer routing and before drawing: every active element under a
// canvas gets its rectangle (RectTransform, layout groups, the canvas scale).
// Pointer: the interface sees a press first. The topmost element under the pointer that
// takes hits (a Graphic with raycastTarget, not under a CanvasGroup that lets hits through,
// inside every RectMask above it) takes the press, and the nearest Selectable above it
// reacts (a popup's full-screen backdrop takes the press and nothing reacts). A press that
// no element takes goes on to the 3D colliders. Moving further than a small distance while
// pressed turns the press into a drag of the nearest scroll view (the button under it is
// let go without a click); releasing inside the pressed Selectable clicks it. A turn of the
// mouse wheel goes to the nearest scroll view above the element under the mouse.
// Drawing: each canvas is drawn in hierarchy order (reordered by Sorting) with CanvasGroup alpha and RectMask
// clipping into a UiDrawList, batched by picture and clip, and drawn by the canvas's
// overlay camera.
// Headless runs lay out and hit-test the same way, so tests press buttons by their screen
// rectangles through the real pointer path.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_system.h"
#include "engine/ui/rect_transform.h"

namespace eng {
struct RenderFrame;
}

namespace eng::ui {

class Canvas;
class Selectable;
class InputField;

// Something the pointer can drag once a press has moved (scroll views, sliders).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual bool dragsAtOnce() const { return false; }  // no distance needed (sliders)
  virtual void BeginDrag(glm::vec2 at) = 0;           // canvas units
  virtual void Drag(glm::vec2 at) = 0;
  virtual void EndDrag(glm::vec2 at) = 0;
};

// Something the mouse wheel scrolls (scroll views).
class WheelHandler {
 public:
  virtual ~WheelHandler() = default;
  virtual void Wheel(glm::vec2 notches) = 0;  // notches right (x) and away from the player (y)
};

struct Element {
  Ref<GameObject> go;
  Geom geom;
  Canvas* canvas = nullptr;
  float alpha = 1.0f;
  bool clipped = false;
  glm::vec4 clip{0.0f};  // min x, min y, max x, max y (canvas units)
  bool blocks = true;    // hits are allowed here (no CanvasGroup lets them through)
  int order = 0;         // drawing and hit order among the canvas's elements (Sorting)
};

class UiSystem : public EngineSystem, public UiPointerTarget {
 public:
  UiSystem();
  ~UiSystem() override;

  // Lays out every canvas now. Queries lay out first when the last layout is from an
  // earlier frame.
  void Refresh();
  // The element's placed rectangle (canvas units) from the last layout.
  bool GeomOf(const GameObject* go, Geom& out) const;
  // The element's rectangle in screen pixels (x, y of the lower-left corner, w, h).
  bool ScreenRect(const GameObject* go, glm::vec4& out) const;
  // The topmost element taking hits at a screen point, or nullptr.
  GameObject* HitTest(glm::vec2 screen) const;
  // Whether a press at the centre of the Selectable reaches it and it reacts: active,
  // interactable and not covered by anything above it.
  bool Pressable(const Selectable* s) const;
  // A press on an element sorted over the screen layer (UiPointerTarget).
  bool TakesPressOverCapture(const glm::vec2& screen) const override;
  float pixelsPerUnit(const GameObject* go) const;

  // Text typed into the focused input field.
  void FeedText(const std::string& utf8);
  enum class Key { Backspace, Enter, Escape };
  void FeedKey(Key key);
  InputField* focused() const;
  void Focus(InputField* field);
  // Told when typing starts (a field took the focus) and ends: the window shows the
  // platform's text input then (the on-screen keyboard on phones).
  static void SetTextInputHook(std::function<void(bool)> hook);

  // Pointer routing (called by the pointer system for each sample).
  bool PointerDown(const glm::vec2& screen) override;
  void PointerMove(const glm::vec2& screen) override;
  void PointerUp(const glm::vec2& screen) override;
  void PointerWheel(const glm::vec2& screen, const glm::vec2& notches) override;

  // Fills the frame's interface drawing.
  void Draw(RenderFrame& frame);
  const std::vector<Element>& elements() const {
    Fresh();
    return elements_;
  }

 private:
  void Fresh() const;
  void Walk(GameObject* go, const Geom& parent, Canvas* canvas, float alpha, bool blocks, bool clipped, glm::vec4 clip,
            int order);
  const Element* Find(const GameObject* go) const;
  glm::vec2 ToCanvas(glm::vec2 screen, const Canvas* canvas) const;

  std::vector<Element> elements_;
  std::unordered_map<const GameObject*, size_t> index_;
  long long laidOutFrame_ = -1;
  // The press being routed.
  Ref<Selectable> pressed_;
  Ref<Component> dragTarget_;
  DragHandler* drag_ = nullptr;
  bool dragging_ = false;
  glm::vec2 downAt_{0.0f};
  Canvas* pressCanvas_ = nullptr;
  Ref<InputField> focused_;
};

// The running engine's interface system (created on first use).
UiSystem& System();

}  // namespace eng::ui
