/*
 * Works out an element's rectangle from its parent's by resolving anchors and offsets in the
 * parent's unscaled units and applying the scales last.
 */
#include "engine/ui/rect_transform.h"

#include "engine/resources/registry.h"

namespace eng::ui {

MF_REGISTER_COMPONENT(RectTransform, Field("anchorMin", &RectTransform::anchorMin),
                      Field("anchorMax", &RectTransform::anchorMax), Field("pivot", &RectTransform::pivot),
                      Field("anchoredPosition", &RectTransform::anchoredPosition),
                      Field("sizeDelta", &RectTransform::sizeDelta));

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

Geom RectTransform::Place(const Geom& parent) const {
  // Work in the parent's own (unscaled) units, then map out through its scale.
  const glm::vec2 parentSize = parent.size / parent.scale;
  const glm::vec2 a0 = anchorMin * parentSize, a1 = anchorMax * parentSize;
  const glm::vec2 size = (a1 - a0) + sizeDelta;
  const glm::vec3& offset = transform().localPosition();
  const glm::vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition + glm::vec2(offset.x, offset.y);
  const glm::vec3& s = transform().localScale();
  Geom g;
  g.scale = parent.scale * glm::vec2(s.x, s.y) * pressScale;
  const glm::vec2 pivotWorld = parent.min + pivotAt * parent.scale;
  g.size = size * g.scale;
  // Stepping back from the pivot by the scaled size keeps the pivot point fixed: a width of 100
  // scaled by 0.5 about pivot 0.5 moves each side edge 25 inward.
  g.min = pivotWorld - g.size * pivot;
  return g;
}

}  // namespace eng::ui
