// Interface layout: the canvas scale on phones of other shapes, rectangles from anchors,
// pivots, sizes and scales, the safe area, and the layout groups.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "tests/ui/ui_fixture.h"

namespace mf::test {
namespace {

using eng::ui::Geom;

// Rectangles are compared in canvas units with y pointing up, so min is the lower-left corner. The
// tolerance of 0.001 absorbs float error from the scale division.
void ExpectRect(const Geom& g, glm::vec2 min, glm::vec2 size, const std::string& what) {
  EXPECT_NEAR(g.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(g.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(g.size.x, size.x, 1e-3f) << what;
  EXPECT_NEAR(g.size.y, size.y, 1e-3f) << what;
}

// Match 0 gives width / 720, match 1 gives height / 1280, and 0.5 gives their geometric mean: for
// 1080x2400 the square root of 1.5 * 1.875, about 1.677. The canvas size is the window divided by
// the scale, so 1080x2400 at match 1 measures 1080 / 1.875 = 576 by 2400 / 1.875 = 1280.
TEST_F(UiTest, CanvasScalesTheReferenceToTheWindowByWidthHeightOrABlend) {
  struct Case {
    int w, h;
    float match, scale;
    glm::vec2 size;
  } cases[] = {
      {720, 1280, 0.0f, 1.0f, {720, 1280}},    {1080, 2400, 0.0f, 1.5f, {720, 1600}},
      {1080, 2400, 1.0f, 1.875f, {576, 1280}}, {1170, 2532, 0.0f, 1.625f, {720, 1558.154f}},
      {1536, 2048, 1.0f, 1.6f, {960, 1280}},   {1080, 2400, 0.5f, std::sqrt(1.5f * 1.875f), {0, 0}},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset engine and sets its window before the canvas is built, so no
    // case depends on resizing the canvas of the one before.
    eng::Engine::Reset();
    eng::Screen::SetSize(c.w, c.h);
    eng::GameObject* root = Canvas("[]", c.match);
    auto* canvas = root->GetComponent<eng::ui::Canvas>();
    eng::ui::System().Refresh();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h << " match " << c.match;
    // A size of {0, 0} marks the blended case, where only the scale is checked.
    if (c.size.x > 0) {
      EXPECT_NEAR(canvas->size().x, c.size.x, 0.01f);
      EXPECT_NEAR(canvas->size().y, c.size.y, 0.01f);
    }
  }
}

TEST_F(UiTest, ResizeRefitsTheCanvasAndTellsListeners) {
  // Anchors stretched over the whole parent make sizeDelta a difference from the parent's size:
  // -40 leaves 720 - 40 = 680, and the centred pivot splits it into a margin of 20 on each side.
  eng::GameObject* root = Canvas(R"([{ "name": "Panel", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40] } ] }])");
  auto* canvas = root->GetComponent<eng::ui::Canvas>();
  std::vector<glm::vec2> told;
  canvas->onResize.push_back([&](glm::vec2 s) { told.push_back(s); });
  ExpectRect(GeomOf(Find(root, "Panel")), {20, 20}, {680, 1240}, "720x1280");
  // The new size reaches the canvas at the Refresh inside GeomOf. The scale becomes 1.5, the
  // canvas height 2400 / 1.5 = 1600 and the panel 1600 - 40 = 1560 high.
  eng::Screen::SetSize(1080, 2400);
  ExpectRect(GeomOf(Find(root, "Panel")), {20, 20}, {680, 1560}, "1080x2400");
  // Exactly one call also shows that the first measurement at 720x1280 told listeners nothing. It
  // is an ASSERT because told[0] is read next.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NEAR(told[0].y, 1600.0f, 1e-3f);
  eng::ui::System().Refresh();
  EXPECT_EQ(told.size(), 1u);  // no change, no call
}

TEST_F(UiTest, AnchorsPivotPositionSizeAndScalePlaceRectangles) {
  eng::GameObject* root = Canvas(R"([
    { "name": "Centre", "components": [ { "type": "RectTransform", "anchoredPosition": [10, -20], "sizeDelta": [200, 100] } ] },
    { "name": "TopLeft", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
        "pivot": [0, 1], "anchoredPosition": [20, -30], "sizeDelta": [100, 50] } ] },
    { "name": "BottomBar", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
        "pivot": [0.5, 0], "anchoredPosition": [0, 10], "sizeDelta": [-40, 120] } ] },
    { "name": "Scaled", "scale": [2, 2, 1], "position": [5, 0, 0],
      "components": [ { "type": "RectTransform", "pivot": [0, 0], "sizeDelta": [100, 100] } ],
      "children": [
        { "name": "Inner", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
            "pivot": [1, 1], "sizeDelta": [20, 10] } ] },
        { "name": "Fill", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20] } ] },
        { "name": "Loose" }
      ] }
  ])");
  // Without anchors or a pivot in the template both lie at the centre: x is 360 + 10 - 100 = 270,
  // y is 640 - 20 - 50 = 570.
  ExpectRect(GeomOf(Find(root, "Centre")), {270, 570}, {200, 100}, "centre anchor, centre pivot");
  // The pivot is the element's top-left corner, so its top lies at 1280 - 30 = 1250 and min.y is
  // one height lower, at 1200.
  ExpectRect(GeomOf(Find(root, "TopLeft")), {20, 1200}, {100, 50}, "top-left anchor and pivot");
  ExpectRect(GeomOf(Find(root, "BottomBar")), {20, 10}, {680, 120}, "stretched along the bottom");
  // Scaled about its pivot (the lower-left corner at the canvas centre, moved 5 by its Transform).
  ExpectRect(GeomOf(Find(root, "Scaled")), {365, 640}, {200, 200}, "scaled x2");
  // The parent's upper right corner is at (565, 840). The child's 20x10 doubles to 40x20 and hangs
  // from that corner by its own pivot, giving (525, 820).
  ExpectRect(GeomOf(Find(root, "Scaled/Inner")), {525, 820}, {40, 20}, "child of a scaled parent");
  // The stretch is worked out in the parent's unscaled units, 100 - 20 = 80, and then doubled to
  // 160. The margin of 10 doubles to 20 in the same way.
  ExpectRect(GeomOf(Find(root, "Scaled/Fill")), {385, 660}, {160, 160}, "stretched in a scaled parent");
  ExpectRect(GeomOf(Find(root, "Scaled/Loose")), {365, 640}, {200, 200}, "no RectTransform fills its parent");
}

TEST_F(UiTest, SafeAreaKeepsItsElementAwayFromTheNotchAndTheHomeBar) {
  eng::Screen::SetSize(1080, 2400);
  eng::ui::SetSafeAreaInsets({0, 51, 0, 132});  // pixels: bottom 51, top 132
  eng::GameObject* root = Canvas(R"([{ "name": "Safe", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "SafeArea" } ],
      "children": [ { "name": "Top", "components": [ { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "pivot": [0.5, 1], "sizeDelta": [100, 50] } ] } ] }])");
  // The rectangle is copied out while the insets are in force, so clearing them on the next line
  // does not change it.
  const Geom top = GeomOf(Find(root, "Safe/Top"));
  eng::ui::SetSafeAreaInsets({0, 0, 0, 0});
  // Insets are in pixels and the canvas is in scaled units: 132 / 1.5 = 88, so the top edge of the
  // child lies at 1600 - 88 = 1512.
  EXPECT_NEAR(top.min.y + top.size.y, 1600.0f - 132.0f / 1.5f, 1e-3f);
  // GeomOf refreshes first, which picks up the cleared insets. The earlier bottom inset would have
  // put this edge at 51 / 1.5 = 34.
  EXPECT_NEAR(GeomOf(Find(root, "Safe")).min.y, 0.0f, 1e-3f);  // insets gone, full window again
}

TEST_F(UiTest, LayoutGroupsPlaceChildrenInRowsColumnsAndGrids) {
  // Padding is read as left, right, top, bottom. With fitContent the sizeDelta height of 10 is
  // replaced by the height of the content, and the pivot decides which edge stays put: the column
  // grows down from its top, the grid up from its bottom.
  eng::GameObject* root = Canvas(R"([
    { "name": "Column", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 10] },
        { "type": "VerticalLayoutGroup", "padding": [10, 10, 20, 5], "spacing": 8, "controlWidth": true, "fitContent": true } ],
      "children": [
        { "name": "A", "components": [ { "type": "RectTransform", "sizeDelta": [50, 40] } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "RectTransform", "sizeDelta": [50, 400] } ] },
        { "name": "B", "components": [ { "type": "RectTransform", "sizeDelta": [50, 60] } ] } ] },
    { "name": "Row", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 100] },
        { "type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter" } ],
      "children": [
        { "name": "A", "components": [ { "type": "RectTransform", "sizeDelta": [100, 50] } ] },
        { "name": "B", "components": [ { "type": "RectTransform", "sizeDelta": [100, 80] } ] } ] },
    { "name": "Grid", "components": [
        { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [330, 10] },
        { "type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [10, 10], "fitContent": true } ],
      "children": [ { "name": "0", "components": [ { "type": "RectTransform" } ] }, { "name": "1", "components": [ { "type": "RectTransform" } ] },
                    { "name": "2", "components": [ { "type": "RectTransform" } ] }, { "name": "3", "components": [ { "type": "RectTransform" } ] } ] }
  ])");
  // Column: fitted to 20 + 40 + 8 + 60 + 5 = 133 high, children stretched to 280 wide.
  ExpectRect(GeomOf(Find(root, "Column")), {0, 1280 - 133}, {300, 133}, "fitted column");
  // The top padding puts A's top at 1260, and its own height of 40 brings min.y to 1220. Its width
  // is 300 - 10 - 10 = 280 instead of the declared 50, because of controlWidth.
  ExpectRect(GeomOf(Find(root, "Column/A")), {10, 1280 - 60}, {280, 40}, "first in column");
  // B ends 20 + 40 + 8 + 60 = 128 below the top. Had the hidden child counted, its 400 and another
  // gap would have pushed B down.
  ExpectRect(GeomOf(Find(root, "Column/B")), {10, 1280 - 128}, {280, 60}, "second in column, hidden one skipped");
  // Row: 220 wide run centred in 400, each child centred vertically.
  ExpectRect(GeomOf(Find(root, "Row/A")), {90, 25}, {100, 50}, "row first");
  // B starts at 90 + 100 + 20 = 210. Without controlWidth the children keep their own sizes, so B
  // sits (100 - 80) / 2 = 10 above the row's bottom.
  ExpectRect(GeomOf(Find(root, "Row/B")), {210, 10}, {100, 80}, "row second");
  // Grid: three columns fit 330, two rows.
  ExpectRect(GeomOf(Find(root, "Grid")), {390, 0}, {330, 210}, "fitted grid");
  // The grid's left edge is 720 - 330 = 390, and the third cell is two steps of 110 further on.
  // Cells fill from the top row, whose bottom is at 210 - 100 = 110.
  ExpectRect(GeomOf(Find(root, "Grid/2")), {610, 110}, {100, 100}, "third cell");
  // A fourth column would need 430 units, so this cell wraps to the start of the lower row.
  ExpectRect(GeomOf(Find(root, "Grid/3")), {390, 0}, {100, 100}, "second row");
}

TEST_F(UiTest, ABrokenInterfaceTemplateNamesTheFileAndField) {
  // The text is valid JSON and only the value of imageType is unacceptable, so the failure comes
  // from reading the component. The Canvas helper is not used because it expects a non-null
  // result.
  nlohmann::json bad = nlohmann::json::parse(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "B", "components": [ { "type": "Image", "imageType": "Round" } ] } ] })");
  EXPECT_EQ(eng::Templates::InstantiateJson(bad, "Prefabs/UI/Broken.json", nullptr), nullptr);
  // The field is given as a JSON pointer with indices from 0. Searching for the text leaves the
  // rest of the message free to change.
  EXPECT_NE(eng::Templates::LastError().find("Prefabs/UI/Broken.json: /children/0/components/0/imageType"),
            std::string::npos)
      << eng::Templates::LastError();
}

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

// A canvas that keeps its whole reference rectangle on screen: phones scale by width, wide
// windows by height, so nothing is cut off on a desktop window.
TEST(CanvasFit, FitInsideKeepsTheReferenceRectangleOnScreen) {
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  // ScaleFor needs only the canvas's own settings and the screen size, so the canvas stands alone
  // here, with no engine or game object.
  eng::ui::Canvas canvas;
  canvas.fitInside = true;
  // The smaller of width / 720 and height / 1280 wins. For 1280x720 that is 0.5625 rather than
  // 1.778, which makes the reference exactly 720 pixels high.
  for (const Case& c : {Case{{720, 1280}, 1.0f}, Case{{1080, 2400}, 1.5f}, Case{{1280, 720}, 0.5625f},
                        Case{{1920, 1080}, 0.84375f}}) {
    // The width differs in each case, so it is enough to tell which one failed.
    SCOPED_TRACE(c.screen.x);
    EXPECT_FLOAT_EQ(canvas.ScaleFor(c.screen), c.scale);
  }
  canvas.fitInside = false;  // width decides: a wide window would cut the top and bottom off
  EXPECT_FLOAT_EQ(canvas.ScaleFor({1280, 720}), 1280.0f / 720.0f);
}

}  // namespace
}  // namespace mf::test
