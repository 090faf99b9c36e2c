// The root and the grouping pieces of the user interface.
//
// Canvas: on the root object of an interface. Its rectangle is the window measured in
// canvas units: the reference resolution (720x1280) scaled to the window, matching the
// width (0), the height (1) or a blend between (as phones of other shapes need; the blend
// is taken on a log scale). It follows window resizes every frame and reports them through
// onResize. "camera" names the object of the overlay camera that draws it, anywhere in the
// scene (drawn on top of everything when none).
// CanvasGroup: fades a subtree (alpha), and can make it ignore the pointer.
// RectMask: clips its descendants' drawing and pointer hits to its own rectangle.
// Sorting: draws its element and everything under it in the order `order` gives instead of
// the hierarchy's (higher on top; elements without one take their parent's, the root 0),
// and the pointer sees it in the same order: a tool's panel stays over popups opened later.
// From kOverScreenLayer on it is drawn even over the screen layer (a test ad) and takes its
// presses while the ad holds the pointer.
// SafeArea: fits its element inside the platform's safe area (away from notches and the
// home bar); the insets come from SetSafeAreaInsets (desktop: none).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Camera;
}

namespace eng::ui {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.0f;  // 0: width decides, 1: height decides
  // The whole reference rectangle stays on screen: on a wide window the height decides, on a
  // phone the width (the screen's shorter side relative to the reference wins).
  bool fitInside = false;
  std::string cameraName;           // template field "camera": the name of the overlay camera's object
  Ref<Camera> camera;               // found by that name when the canvas comes up
  std::vector<std::function<void(glm::vec2)>> onResize;  // new size in canvas units

  // Canvas units to pixels for a window of the given size.
  float ScaleFor(glm::vec2 screen) const;
  float scaleFactor() const { return scale_; }
  glm::vec2 size() const { return size_; }  // canvas units
  // Recomputes the scale for the current window; runs the resize callbacks on a change.
  void Fit(glm::vec2 screen);

  void Awake() override;

 private:
  float scale_ = 1.0f;
  glm::vec2 size_{0.0f};
  glm::vec2 lastScreen_{-1.0f};
};

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class RectMask : public Component {};

class Sorting : public Component {
 public:
  static constexpr int kOverScreenLayer = 1000;
  int order = 0;
};

// Safe-area insets in window pixels: left, bottom, right, top.
void SetSafeAreaInsets(const glm::vec4& pixels);
const glm::vec4& SafeAreaInsets();

class SafeArea : public Component {};

}  // namespace eng::ui
