// What the interface hands the renderer: elements in hierarchy order, faded by their
// CanvasGroups, clipped by RectMasks, in as few batches as pictures and clips allow, for
// the overlay camera the canvas names.
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_atlas.h"
#include "tests/ui/ui_fixture.h"

namespace mf::test {
namespace {

eng::RenderFrame Gathered() {
  eng::RenderFrame f;
  eng::RenderSystem::Gather(f);
  return f;
}

TEST_F(UiTest, AScreenOfPanelsTextAndIconsIsOneBatchInHierarchyOrder) {
  eng::GameObject* uiCam = eng::GameObject::Create("UI Camera");
  uiCam->AddComponent<eng::Camera>()->overlay = true;
  nlohmann::json root =
      nlohmann::json::parse(R"({ "name": "Canvas", "components": [ { "type": "Canvas", "camera": "UI Camera" } ],
    "children": [
      { "name": "Back", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                        { "type": "Image", "color": "#FF0000" } ] },
      { "name": "Panel", "components": [ { "type": "RectTransform", "sizeDelta": [400, 300] },
                                         { "type": "Image", "sprite": "UI/Rounded", "imageType": "Sliced", "sliceScale": 0.5 } ],
        "children": [
          { "name": "Title", "components": [ { "type": "Text", "text": "Hi", "outline": true, "shadow": true } ] },
          { "name": "Icon", "components": [ { "type": "RectTransform", "sizeDelta": [64, 64] }, { "type": "Image", "sprite": "UI/Icon/Star" } ] },
          { "name": "Gone", "active": false, "components": [ { "type": "Image" } ] }
        ] }
    ] })");
  ASSERT_NE(eng::Templates::InstantiateJson(root, "ui-test.json", nullptr), nullptr) << eng::Templates::LastError();
  eng::RenderFrame f = Gathered();
  ASSERT_EQ(f.ui.size(), 1u);
  const eng::UiDrawList& list = f.ui[0];
  EXPECT_EQ(list.camera, uiCam->GetComponent<eng::Camera>());
  ASSERT_EQ(list.batches.size(), 1u);
  // Backdrop (1 quad), the 9 slices of the panel, "Hi" three times (shadow, outline, face), the icon.
  EXPECT_EQ(list.vertices.size(), size_t(6 * (1 + 9 + 3 * 2 + 1)));
  EXPECT_EQ(list.vertices[0].color, eng::Color(1, 0, 0, 1));  // the first child is drawn first
  EXPECT_EQ(list.vertices[0].position, glm::vec2(0, 0));
  EXPECT_EQ(list.vertices[2].position, glm::vec2(720, 1280));
  EXPECT_GT(list.vertices[6 * 10].sdf, 0.0f);  // text reads the distance field
  EXPECT_LT(list.vertices[6 * 10].sdf, list.vertices[6 * 16 - 1].sdf) << "the outline is cut further out than the face";
  EXPECT_EQ(list.vertices.back().sdf, 0.0f);  // the icon is a picture again
}

TEST_F(UiTest, FadesClipsAndPicturesShapeTheBatches) {
  eng::Screen::SetSize(1080, 2400);
  eng::GameObject* root = Canvas(R"([
    { "name": "Faded", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup", "alpha": 0.5 },
                                       { "type": "Image", "color": "#FFFFFF80" } ] },
    { "name": "Clip", "components": [ { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "RectMask" } ],
      "children": [ { "name": "Big", "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] }, { "type": "Image" } ] } ] },
    { "name": "Photo", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "Emoji/emoji1" } ] },
    { "name": "After", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
    { "name": "Invisible", "components": [ { "type": "RectTransform" }, { "type": "CanvasGroup", "alpha": 0 }, { "type": "Image" } ] }
  ])");
  (void)root;
  eng::RenderFrame f = Gathered();
  ASSERT_EQ(f.ui.size(), 1u);
  const auto& b = f.ui[0].batches;
  ASSERT_EQ(b.size(), 4u);  // atlas, atlas clipped, the picture, atlas again
  EXPECT_FALSE(b[0].clipped);
  EXPECT_NEAR(f.ui[0].vertices[0].color.a, 0.25f, 1e-3f);  // its own alpha times its group's
  EXPECT_TRUE(b[1].clipped);
  EXPECT_EQ(b[1].clip, glm::ivec4(390, 1125, 300, 150));  // 200x100 units at 1.5 pixels each, centred
  EXPECT_EQ(b[2].atlas, nullptr);
  EXPECT_EQ(b[2].picture, "Emoji/emoji1");
  EXPECT_NE(b[3].atlas, nullptr);
  EXPECT_EQ(b[3].count, 6u);  // the invisible one adds nothing
  // Pixels: 1.5 per canvas unit at 1080x2400.
  EXPECT_NEAR(f.ui[0].vertices[b[3].first + 2].position.x, 540.0f + 75.0f, 1e-3f);
}

TEST_F(UiTest, AFilledBarShowsItsShareAndSlicedCornersKeepTheirSize) {
  eng::GameObject* root = Canvas(R"([
    { "name": "Bar", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [400, 40] }, { "type": "Image", "imageType": "Filled", "fillAmount": 0.25 } ] },
    { "name": "Down", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [0, 100], "sizeDelta": [40, 400] },
        { "type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.5 } ] },
    { "name": "Panel", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 600], "sizeDelta": [300, 200] },
        { "type": "Image", "sprite": "UI/Rounded", "imageType": "Sliced", "sliceScale": 0.5 } ] }
  ])");
  (void)root;
  eng::RenderFrame f = Gathered();
  const auto& v = f.ui.at(0).vertices;
  ASSERT_EQ(v.size(), size_t(6 * (1 + 1 + 9)));
  EXPECT_EQ(v[1].position, glm::vec2(100, 0));  // a quarter of 400 from the left
  EXPECT_EQ(v[6].position, glm::vec2(0, 300));  // the upper half of the column
  EXPECT_EQ(v[8].position, glm::vec2(40, 500));
  // The panel's lower-left corner piece: 60 sprite pixels at half a unit each.
  EXPECT_EQ(v[12].position, glm::vec2(100, 600));
  EXPECT_EQ(v[14].position, glm::vec2(130, 630));
}

// A negative x scale mirrors an element and everything under it: the hint hand for pins on
// the left is the right-hand one flipped. Its pictures draw over the mirrored rectangle with
// their texture read right to left, keep their aspect, and still take the pointer.
TEST_F(UiTest, AnElementUnderANegativeScaleDrawsMirroredAndStillTakesThePointer) {
  eng::GameObject* root = Canvas(R"([
    { "name": "Hand", "scale": [-1, 1, 1],
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                        "anchoredPosition": [300, 300], "sizeDelta": [1, 1] } ],
      "children": [
        { "name": "Picture", "components": [ { "type": "RectTransform", "anchoredPosition": [58, -58], "sizeDelta": [150, 150] },
                                             { "type": "Image", "sprite": "UI/Icon/Hand", "preserveAspect": true,
                                               "raycastTarget": true } ] }
      ] }
  ])");
  const eng::ui::AtlasSprite* hand = eng::ui::UiAtlas::Get().Sprite("UI/Icon/Hand");
  ASSERT_NE(hand, nullptr);
  eng::RenderFrame f = Gathered();
  const auto& v = f.ui.at(0).vertices;
  ASSERT_EQ(v.size(), 6u) << "the mirrored picture is drawn";
  // Order bl, br, tr, bl, tr, tl: the lower left corner shows the picture's right edge.
  glm::vec2 lo = glm::min(v[0].position, v[2].position), hi = glm::max(v[0].position, v[2].position);
  EXPECT_EQ(v[0].uv.x, hand->uv.z);
  EXPECT_EQ(v[1].uv.x, hand->uv.x);
  EXPECT_LT(v[0].position.x, v[1].position.x);
  // The picture sits to the left of the pivot now, as far as it sat to the right.
  EXPECT_NEAR(0.5f * (lo.x + hi.x), 300.0f - 58.0f, 1e-3f);
  EXPECT_NEAR(0.5f * (lo.y + hi.y), 300.0f - 58.0f, 1e-3f);
  const float aspect = hand->size.x / hand->size.y;
  EXPECT_NEAR((hi.x - lo.x) / (hi.y - lo.y), aspect, 1e-3f) << "the aspect is kept";
  EXPECT_LE(std::max(hi.x - lo.x, hi.y - lo.y), 150.0f + 1e-3f);
  EXPECT_EQ(eng::ui::System().HitTest({242.0f, 242.0f}), Find(root, "Hand/Picture"));
}

// A Sorting order lifts an element and what is under it over elements that come later in the
// hierarchy, for drawing and for the pointer alike (the testers' panel over popups).
TEST_F(UiTest, ASortingOrderDrawsAndHitsAnElementAboveLaterOnes) {
  eng::GameObject* root = Canvas(R"([
    { "name": "Tool", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Sorting", "order": 100 } ],
      "children": [ { "name": "Face", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] },
                                                     { "type": "Image", "color": "#00FF00" } ] } ] },
    { "name": "Popup", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                       { "type": "Image", "color": "#000000" } ] }
  ])");
  eng::RenderFrame f = Gathered();
  const auto& v = f.ui.at(0).vertices;
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].color, eng::Color(0, 0, 0, 1)) << "the later popup is drawn first";
  EXPECT_EQ(v[6].color, eng::Color(0, 1, 0, 1)) << "the sorted element on top";
  EXPECT_EQ(eng::ui::System().HitTest({360.0f, 640.0f}), Find(root, "Tool/Face"));
  EXPECT_EQ(eng::ui::System().HitTest({20.0f, 20.0f}), Find(root, "Popup"));
}

}  // namespace
}  // namespace mf::test
