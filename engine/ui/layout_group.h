// Layout groups place their children (those with a RectTransform and active) in a row, a
// column or a grid, inside `padding` (left, right, top, bottom), `spacing` apart, before
// the children are laid out. Each child keeps its own size (sizeDelta) unless the group
// controls that axis (it then stretches the child across the group); `childAlignment`
// places the run inside the group. With `fitContent` the group grows or shrinks to hold
// its children (the Content of a scroll view).
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

class LayoutGroup : public Component {
 public:
  using EAlign = Alignment;

  glm::vec4 padding{0.0f};  // left, right, top, bottom
  EAlign childAlignment = EAlign::UpperLeft;
  bool fitContent = false;

  // Sets the group's own size from its children (fitContent), before it is placed.
  virtual void FitSelf(RectTransform& self) = 0;
  // Places the children inside a group of the given (unscaled) size.
  virtual void Arrange(glm::vec2 size) = 0;

 protected:
  std::vector<RectTransform*> Children() const;
  // Puts a child's rectangle with its top-left corner at `topLeft` (from the group's top-left, y down).
  static void PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool controlHeight = false;
  void FitSelf(RectTransform& self) override;
  void Arrange(glm::vec2 size) override;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool controlWidth = false;
  void FitSelf(RectTransform& self) override;
  void Arrange(glm::vec2 size) override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.0f};
  glm::vec2 spacing{0.0f};
  int columns = 0;  // 0: as many as fit the width
  void FitSelf(RectTransform& self) override;
  void Arrange(glm::vec2 size) override;
  int ColumnsFor(float width) const;
};

}  // namespace eng::ui
