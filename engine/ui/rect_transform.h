// RectTransform: where a user-interface element sits in its parent's rectangle.
//
// Units are canvas units (the 720x1280 reference, scaled to the window by the Canvas). The
// anchors are fractions of the parent's rectangle; with both anchors at one point the
// element has the size `sizeDelta` and its pivot sits `anchoredPosition` away from that
// point; with anchors apart the element stretches with the parent (its size is the anchors'
// span plus `sizeDelta`). The object's own Transform adds to this: its local x/y position
// is an extra offset and its x/y scale scales the element about its pivot (animations and
// tweens move and scale elements that way). An element without a RectTransform fills its
// parent.
//
//   { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
//     "anchoredPosition": [0, -40], "sizeDelta": [300, 120] }
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::ui {

// Where content sits in its rectangle: text in its label, children in a layout group.
enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// An element's placed rectangle in canvas units: the lower-left corner and the size, after
// every scale above it; `scale` is the product of those scales.
struct Geom {
  glm::vec2 min{0.0f}, size{0.0f};
  glm::vec2 scale{1.0f};
  // A negative scale mirrors the element: `size` is then negative on that axis.
  bool Contains(glm::vec2 p) const {
    const glm::vec2 lo = glm::min(min, min + size), hi = glm::max(min, min + size);
    return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
  }
  glm::vec2 centre() const { return min + size * 0.5f; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  float pressScale = 1.0f;  // set by buttons while pressed; not a template field

  // Anchors over the whole parent, no offsets.
  void Stretch();
  // Places the element in a parent placed at `parent`.
  Geom Place(const Geom& parent) const;
  // The size the element gets inside a parent of the given unscaled size.
  glm::vec2 SizeIn(glm::vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }
};

}  // namespace eng::ui
