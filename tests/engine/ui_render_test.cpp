// The interface overlay on a real OpenGL ES 3.0 context: panels, text and clipping land on
// the pixels the layout gives them, drawn by the overlay camera over the scene (and under
// the blur's reach: the blur goes first), in one draw per batch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/resources/template.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_screens.h"
#include "tests/support/store_fixture.h"

namespace {

using mf::test::EngineTest;

// Draws into an offscreen window with two cameras: a main one clearing to blue and an overlay one
// in its stack. Render() gathers a frame, draws it and reads it back into rgba, w and h; At()
// looks only at that last copy, so a test must call Render() after each change and before At().
class UiRender : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const eng::WindowSettings ws = eng::WindowSettings::Offscreen();
    // A skip here leaves the cameras null and the test body unrun, but TearDown still runs, so it
    // must not rely on the window.
    if (!window.Open(ws)) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
    ASSERT_TRUE(gl.Init());
    eng::Screen::SetSize(720, 1280);
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, 30});
    main = cam->AddComponent<eng::Camera>();
    main->backgroundColor = eng::Color(0, 0, 1, 1);
    // The canvases in the templates below find their camera by this object name.
    eng::GameObject* ui = eng::GameObject::Create("UI Camera", &cam->transform());
    uiCam = ui->AddComponent<eng::Camera>();
    uiCam->overlay = true;
    main->stack.emplace_back(uiCam);
  }
  void TearDown() override {
    eng::Screen::SetSize(720, 1280);
    EngineTest::TearDown();
  }
  // Pixel at x, y from the bottom left.
  glm::ivec3 At(int x, int y) const {
    // Rows are stored top first while y counts up from the bottom: in an image 1280 high, y = 150
    // is row 1129. There is no range check, so x and y must lie inside the image. Alpha is
    // dropped.
    const uint8_t* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  void Render() {
    eng::RenderFrame f;
    eng::RenderSystem::Gather(f);
    gl.Render(f);
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(gl.ReadPixels(w, h, rgba));
  }
  eng::Window window;
  eng::GlRenderer gl;
  eng::Camera* main = nullptr;
  eng::Camera* uiCam = nullptr;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

TEST_F(UiRender, PanelsTextAndClipsLandWhereTheLayoutPutsThem) {
  // With anchors and pivot at 0, anchoredPosition is a box's lower left corner in pixels. Red thus
  // spans 100 to 300 across and 100 to 200 up, which puts (200, 150) at its middle and (50, 50)
  // outside it.
  auto root =
      nlohmann::json::parse(R"({ "name": "Canvas", "components": [ { "type": "Canvas", "camera": "UI Camera" } ],
    "children": [
      { "name": "Red", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 100], "sizeDelta": [200, 100] }, { "type": "Image", "color": "#FF0000" } ] },
      { "name": "Half", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [400, 100], "sizeDelta": [200, 100] }, { "type": "Image", "color": "#FFFFFF80" } ] },
      { "name": "Mask", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 400], "sizeDelta": [100, 100] }, { "type": "RectMask" } ],
        "children": [ { "name": "Green", "components": [ { "type": "RectTransform", "sizeDelta": [300, 300] },
                                                          { "type": "Image", "color": "#00FF00" } ] } ] },
      { "name": "Label", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 800], "sizeDelta": [500, 200] },
          { "type": "Text", "text": "MMMM", "fontSize": 160, "color": "#FFFFFF" } ] }
    ] })");
  ASSERT_NE(eng::Templates::InstantiateJson(root, "ui-test.json", nullptr), nullptr) << eng::Templates::LastError();
  Render();
  EXPECT_EQ(At(200, 150), glm::ivec3(255, 0, 0));
  EXPECT_EQ(At(50, 50), glm::ivec3(0, 0, 255));  // the scene's background around it
  const glm::ivec3 half = At(500, 150);          // white at half alpha over blue
  // Alpha 0x80 is 128/255, about 0.502: red becomes 255 * 0.502 = 128, while blue stays 255
  // because both layers have it full. The margin of 3 allows for rounding.
  EXPECT_NEAR(half.x, 128, 3);
  EXPECT_NEAR(half.z, 255, 3);
  EXPECT_EQ(At(150, 450), glm::ivec3(0, 255, 0));
  // The mask spans 100 to 200 across and 400 to 500 up, and Green is 300 square. This point lies
  // 50 pixels past the mask's right edge, the next one 50 past its top.
  EXPECT_EQ(At(250, 450), glm::ivec3(0, 0, 255)) << "clipped to the mask";
  EXPECT_EQ(At(150, 550), glm::ivec3(0, 0, 255)) << "clipped to the mask";
  // Every second pixel each way gives 250 * 100 = 25000 samples. Only pure white counts, so
  // blended glyph edges do not help reach the 500 wanted, which is 2% of them.
  int white = 0;
  for (int x = 100; x < 600; x += 2)
    for (int y = 800; y < 1000; y += 2) white += At(x, y) == glm::ivec3(255, 255, 255);
  EXPECT_GT(white, 500) << "the text's glyphs are drawn solid";
  EXPECT_LE(gl.drawCalls(), 4);  // nothing 3D here: the canvas's batches only (plain, clipped, plain)

  // Switched off, the overlay camera draws no interface.
  uiCam->SetEnabled(false);
  Render();
  EXPECT_EQ(At(200, 150), glm::ivec3(0, 0, 255));
}

TEST_F(UiRender, TheGameScreensCostOneDrawCallOverTheLevel) {
  const std::string dir = mf::test::MakeTempDir("ui-render");
  ASSERT_TRUE(eng::Store::Open(dir));
  mf::InstallUiScreens();
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  Frames(30);
  Render();
  // The level draws its own geometry here, so the interface's separate counter is read, and kept
  // before the next Render().
  const int hudOnly = gl.uiDrawCalls();
  mf::UILevelClear* clear = mf::UILevelClear::OnCreate();
  ASSERT_NE(clear, nullptr);
  // Every button is shown, so that their pictures count towards the draw calls too.
  for (auto& b : clear->goButtons) b->SetActive(true);
  Frames(40);
  Render();
  const int withPopup = gl.uiDrawCalls();
  // The scene goes first, then the screens, then the store, whose folder can be removed only once
  // it is closed. The counts are checked last, so a wrong one cannot skip this cleanup.
  eng::Engine::Reset();
  mf::GameScreens::Install(nullptr);
  eng::Store::Close();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(hudOnly, 1);
  EXPECT_EQ(withPopup, 1) << "HUD, backdrop, panel, meter, text, icons and buttons share the atlas";
}

}  // namespace

TEST_F(UiRender, AMissingPictureIsDrawnWhiteInEveryFrameAndNamedOnce) {
  auto root =
      nlohmann::json::parse(R"({ "name": "Canvas", "components": [ { "type": "Canvas", "camera": "UI Camera" } ],
    "children": [
      { "name": "Gone", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 100], "sizeDelta": [200, 200] },
          { "type": "Image", "sprite": "Atlas/NoSuchPicture", "color": "#FFFF00" } ] }
    ] })");
  ASSERT_NE(eng::Templates::InstantiateJson(root, "ui-test.json", nullptr), nullptr) << eng::Templates::LastError();
  // The second frame shows that the white fill lasts and that drawing it again logs nothing more.
  for (int frame = 0; frame < 2; ++frame) {
    Render();
    // The box spans 100 to 300 both ways, so this is its centre; yellow times white stays yellow.
    EXPECT_EQ(At(200, 200), glm::ivec3(255, 255, 0)) << "frame " << frame << ": the tint over white";
  }
  int named = 0;
  for (const std::string& line : logLines) named += line.find("Atlas/NoSuchPicture") != std::string::npos;
  EXPECT_EQ(named, 1);
}
