/*
 * Sizes a group from its children and places them in a row, a column or a grid. FitSelf runs first
 * and, with fitContent, writes the group's own sizeDelta; Arrange then gets the size and writes
 * each child's anchors, size and position. Both collect the children afresh through Children and
 * keep no state between passes. Positions are worked out from the top-left corner with y down, and
 * PlaceChild turns them into RectTransform terms.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/resources/registry.h"
#include "engine/ui/ui_fields.h"


namespace eng::ui {

#define MF_LAYOUT_FIELDS(C)                                                             \
  UiField<C>("padding", &C::padding), UiField<C>("childAlignment", &C::childAlignment), \
      UiField<C>("fitContent", &C::fitContent)

MF_REGISTER_COMPONENT(HorizontalLayoutGroup, MF_LAYOUT_FIELDS(HorizontalLayoutGroup),
                      UiField<HorizontalLayoutGroup>("spacing", &HorizontalLayoutGroup::spacing),
                      UiField<HorizontalLayoutGroup>("controlHeight", &HorizontalLayoutGroup::controlHeight));
MF_REGISTER_COMPONENT(VerticalLayoutGroup, MF_LAYOUT_FIELDS(VerticalLayoutGroup),
                      UiField<VerticalLayoutGroup>("spacing", &VerticalLayoutGroup::spacing),
                      UiField<VerticalLayoutGroup>("controlWidth", &VerticalLayoutGroup::controlWidth));
MF_REGISTER_COMPONENT(GridLayoutGroup, MF_LAYOUT_FIELDS(GridLayoutGroup),
                      UiField<GridLayoutGroup>("cellSize", &GridLayoutGroup::cellSize),
                      UiField<GridLayoutGroup>("spacing", &GridLayoutGroup::spacing),
                      UiField<GridLayoutGroup>("columns", &GridLayoutGroup::columns));

namespace {
// Where a run of `used` length starts in `space` for alignment 0 (start), 1 (middle), 2 (end).
float AlignStart(int align, float space, float used) {
  // With 300 of space and 200 used, the run starts at 0, 50 or 100. A run longer than the space
  // gets a negative start for 1 and 2, so it sticks out before the start edge.
  return align == 0 ? 0.0f : align == 1 ? (space - used) * 0.5f : space - used;
}
}  // namespace

// The order of the transform's children is the order of placement. Inactive objects and those
// being destroyed leave no gap.
std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children())
    if (t->gameObject()->activeSelf() && !t->gameObject()->destroying())
      if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

void LayoutGroup::PlaceChild(RectTransform& c, glm::vec2 topLeft, glm::vec2 size) {
  // Both anchors go to the parent's top-left corner, where y points up, so going down is negative.
  // anchoredPosition places the pivot, not the corner: corner (10, 20), size (100, 40) and pivot
  // (0.5, 0.5) give (60, -40).
  c.anchorMin = c.anchorMax = glm::vec2(0.0f, 1.0f);
  c.sizeDelta = size;
  c.anchoredPosition = glm::vec2(topLeft.x + size.x * c.pivot.x, -topLeft.y - size.y * (1.0f - c.pivot.y));
}

// ---- horizontal ----

void HorizontalLayoutGroup::FitSelf(RectTransform& self) {
  if (!fitContent) return;
  auto kids = Children();
  float w = padding.x + padding.y;
  // A gap goes before every child but the first: widths 50 and 70, spacing 10 and side padding 5 +
  // 5 give 140.
  for (size_t i = 0; i < kids.size(); ++i) w += kids[i]->sizeDelta.x + (i ? spacing : 0.0f);
  // With the anchors apart, sizeDelta is added to the stretched span, so the total is written only
  // when they meet.
  if (self.anchorMin.x == self.anchorMax.x) self.sizeDelta.x = w;
}

void HorizontalLayoutGroup::Arrange(glm::vec2 size) {
  auto kids = Children();
  const glm::vec2 inner = size - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  float used = 0.0f;
  for (size_t i = 0; i < kids.size(); ++i) used += kids[i]->sizeDelta.x + (i ? spacing : 0.0f);
  // Alignment counts row by row, three to a row: MiddleRight is 5, so col 2 and row 1.
  const int col = int(childAlignment) % 3, row = int(childAlignment) / 3;
  float x = padding.x + AlignStart(col, inner.x, used);
  for (RectTransform* k : kids) {
    glm::vec2 s = k->sizeDelta;
    if (controlHeight) s.y = inner.y;
    PlaceChild(*k, {x, padding.z + AlignStart(row, inner.y, s.y)}, s);
    x += s.x + spacing;
  }
}

// ---- vertical ----

void VerticalLayoutGroup::FitSelf(RectTransform& self) {
  if (!fitContent) return;
  auto kids = Children();
  float h = padding.z + padding.w;
  for (size_t i = 0; i < kids.size(); ++i) h += kids[i]->sizeDelta.y + (i ? spacing : 0.0f);
  if (self.anchorMin.y == self.anchorMax.y) self.sizeDelta.y = h;
}

void VerticalLayoutGroup::Arrange(glm::vec2 size) {
  auto kids = Children();
  const glm::vec2 inner = size - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  float used = 0.0f;
  for (size_t i = 0; i < kids.size(); ++i) used += kids[i]->sizeDelta.y + (i ? spacing : 0.0f);
  const int col = int(childAlignment) % 3, row = int(childAlignment) / 3;
  // The run lies along y here, so the row part of the alignment moves the whole column, while the
  // col part places each child by its own width.
  float y = padding.z + AlignStart(row, inner.y, used);
  for (RectTransform* k : kids) {
    glm::vec2 s = k->sizeDelta;
    if (controlWidth) s.x = inner.x;
    PlaceChild(*k, {padding.x + AlignStart(col, inner.x, s.x), y}, s);
    y += s.y + spacing;
  }
}

// ---- grid ----

int GridLayoutGroup::ColumnsFor(float width) const {
  if (columns > 0) return columns;
  const float inner = width - padding.x - padding.y;
  // n cells need n * cell + (n - 1) * spacing, so one extra spacing makes this a plain division:
  // inner width 320, cells 100 and spacing 10 give 330 / 110 = 3. The lower bounds prevent a
  // division by zero here and in the row counts.
  return std::max(1, int((inner + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f)));
}

void GridLayoutGroup::FitSelf(RectTransform& self) {
  if (!fitContent || self.anchorMin.y != self.anchorMax.y) return;
  // The width is known only when the group does not stretch; a stretched one uses its columns.
  const int cols = std::max(1, columns > 0 ? columns : ColumnsFor(self.sizeDelta.x));
  const int n = int(Children().size());
  // Rounds up: 7 children in 3 columns take 9 / 3 = 3 rows. No children give 0 rows, and the max
  // below keeps the gap count from going negative.
  const int rows = (n + cols - 1) / cols;
  self.sizeDelta.y = padding.z + padding.w + float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y;
}

void GridLayoutGroup::Arrange(glm::vec2 size) {
  auto kids = Children();
  const int cols = ColumnsFor(size.x);
  const int rows = (int(kids.size()) + cols - 1) / cols;
  const glm::vec2 inner = size - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  // Fewer children than columns are aligned as the shorter run they form: 2 children in 4 columns
  // centre as 2 cells. A short last row keeps to the grid's columns.
  const int usedCols = std::min(cols, int(kids.size()));
  const glm::vec2 used(float(usedCols) * cellSize.x + float(std::max(usedCols - 1, 0)) * spacing.x,
                       float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y);
  const int col = int(childAlignment) % 3, row = int(childAlignment) / 3;
  const glm::vec2 origin(padding.x + AlignStart(col, inner.x, used.x), padding.z + AlignStart(row, inner.y, used.y));
  for (size_t i = 0; i < kids.size(); ++i) {
    const int c = int(i) % cols, r = int(i) / cols;
    PlaceChild(*kids[i], origin + glm::vec2(float(c) * (cellSize.x + spacing.x), float(r) * (cellSize.y + spacing.y)),
               cellSize);
  }
}

}  // namespace eng::ui
