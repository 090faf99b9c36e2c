// The GL renderer on a real OpenGL ES 3.0 context (SDL's offscreen driver unless
// SDL_VIDEODRIVER names another, e.g. x11 under xvfb-run). A tiny fixture scene is drawn
// and its pixels checked by region and colour: the background, balls where the camera maths
// puts them, true sphere depth against a box, glass that tints a ball behind it, a label,
// particles, the blur overlay, flat draw calls, and a PNG screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/windowed.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_image.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::test::EngineTest;

struct Rgb {
  int r, g, b;
};

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // top row first
  Rgb At(int x, int yFromBottom) const {
    x = std::clamp(x, 0, w - 1);
    int y = std::clamp(h - 1 - yFromBottom, 0, h - 1);
    const uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

int Diff(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
Rgb Hex(unsigned v) { return {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255}; }

std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

class GlRender : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const eng::WindowSettings ws = eng::WindowSettings::Offscreen();
    if (!window.Open(ws))
      GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << (logLines.empty() ? "" : logLines.back());
    ASSERT_TRUE(gl.Init()) << (logLines.empty() ? "" : logLines.back());
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 1280);
    eng::Screen::SetSize(w, h);
  }
  void TearDown() override {
    eng::RenderSystem::SetBackend(nullptr);
    eng::Screen::SetSize(720, 1280);
    EngineTest::TearDown();
  }
  void LoadFixture() {
    eng::Resources::SetAssetsDir(mf::test::Fixtures("render"));
    ASSERT_TRUE(eng::Engine::Get().LoadScene("RenderFixture")) << (logLines.empty() ? "" : logLines.back());
    Frames(2);  // Start hooks run, the particle burst leaves
  }
  Image Render() {
    eng::RenderFrame f;
    eng::RenderSystem::Gather(f);
    gl.Render(f);
    Image img;
    EXPECT_TRUE(gl.ReadPixels(img.w, img.h, img.rgba));
    return img;
  }
  // The pixel where the main camera shows a world point.
  Rgb Seen(const Image& img, glm::vec3 world) {
    glm::vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
    return img.At(int(s.x), int(s.y));
  }
  eng::Camera* Overlay(const char* name) {
    return eng::Camera::main()->gameObject().FindChild(name)->GetComponent<eng::Camera>();
  }

  eng::Window window;
  eng::GlRenderer gl;  // declared after the window: goes first, while its context lives
};

const Rgb kBackground = Hex(0x334466), kRed = Hex(0xDD2222), kBlue = Hex(0x2244EE), kYellow = Hex(0xEEDD22),
          kWhite = Hex(0xFFFFFF);

TEST_F(GlRender, FixtureSceneRegionsAndColours) {
  LoadFixture();
  Image img = Render();
  ASSERT_EQ(img.w, 720);

  // Nothing there: the camera's background.
  EXPECT_LE(Diff(img.At(20, 1260), kBackground), 2) << img.At(20, 1260);
  EXPECT_LE(Diff(Seen(img, {2.5f, 0.0f, 0.0f}), kBackground), 2);
  // Unlit things show their colour exactly, where the camera maths says.
  EXPECT_LE(Diff(Seen(img, {1.5f, 3.0f, 0.0f}), kBlue), 3) << Seen(img, {1.5f, 3.0f, 0.0f});
  EXPECT_LE(Diff(Seen(img, {1.5f, 3.45f, 0.0f}), kBlue), 3);        // near its outline, still the ball
  EXPECT_LE(Diff(Seen(img, {1.5f, 3.56f, 0.0f}), kBackground), 2);  // just outside it
  EXPECT_LE(Diff(Seen(img, {-2.4f, -3.5f, 0.75f}), kRed), 3);

  // A ball sunk into the box: its true depth shows the cap in front of the box face and
  // hides the rest behind it.
  EXPECT_LE(Diff(Seen(img, {-1.8f, -3.0f, 0.95f}), kWhite), 3) << Seen(img, {-1.8f, -3.0f, 0.95f});
  EXPECT_LE(Diff(Seen(img, {-1.8f + 0.46f, -3.0f, 0.75f}), kRed), 3) << Seen(img, {-1.35f, -3.0f, 0.75f});

  // Lit ball: lit side brighter than the far edge, green throughout.
  Rgb litCentre = Seen(img, {-1.5f, 3.0f, 0.7f}), litEdge = Seen(img, {-1.5f + 0.62f, 3.0f - 0.2f, 0.2f});
  EXPECT_GT(litCentre.g, litCentre.r + 60);
  EXPECT_GT(litCentre.g, litEdge.g + 15) << litCentre << " " << litEdge;

  // Glass: the ball inside the bottle shows through, tinted; the empty glass tints the background.
  Rgb bottled = Seen(img, {1.4f, -3.8f, 0.0f});
  EXPECT_GT(Diff(bottled, kYellow), 8) << bottled;
  EXPECT_GT(bottled.r, bottled.b + 80) << bottled;
  EXPECT_GT(bottled.g, bottled.b + 80) << bottled;
  Rgb emptyGlass = Seen(img, {1.4f, -2.2f, 0.0f});
  EXPECT_GT(Diff(emptyGlass, kBackground), 15) << emptyGlass;
  EXPECT_GT(emptyGlass.g - emptyGlass.r, kBackground.g - kBackground.r) << emptyGlass;  // towards the cyan tint

  // The label "x3" puts white ink in its box; the particles put orange in theirs.
  glm::vec3 label = eng::Camera::main()->WorldToScreenPoint({0, 0.6f, 0});
  int ink = 0, orange = 0;
  for (int dy = -40; dy <= 40; dy += 2)
    for (int dx = -60; dx <= 60; dx += 2) ink += Diff(img.At(int(label.x) + dx, int(label.y) + dy), kWhite) < 40;
  glm::vec3 sparks = eng::Camera::main()->WorldToScreenPoint({-2.0f, -0.8f, 0});
  for (int dy = -30; dy <= 30; dy += 2)
    for (int dx = -30; dx <= 30; dx += 2) {
      Rgb c = img.At(int(sparks.x) + dx, int(sparks.y) + dy);
      orange += c.r > 200 && c.g > 110 && c.g < 190 && c.b < 60;
    }
  EXPECT_GT(ink, 40);
  EXPECT_GT(orange, 40);
}

TEST_F(GlRender, BlurOverlaySoftensTheSceneBehindIt) {
  LoadFixture();
  // A row across the blue ball's left outline: a hard step without blur.
  glm::vec3 edge = eng::Camera::main()->WorldToScreenPoint({1.0f, 3.0f, 0.0f});
  auto steepest = [&](const Image& img) {
    int most = 0;
    for (int x = int(edge.x) - 20; x < int(edge.x) + 20; ++x)
      most = std::max(most, Diff(img.At(x, int(edge.y)), img.At(x + 1, int(edge.y))));
    return most;
  };
  Image sharp = Render();
  Overlay("Blur Camera")->SetEnabled(true);
  Image blurred = Render();
  EXPECT_GT(steepest(sharp), 100);
  EXPECT_LT(steepest(blurred), 30);
  // Far from everything the background stays as it was.
  EXPECT_LE(Diff(blurred.At(20, 1200), kBackground), 3);
  // Blue spreads out past the ball's outline.
  Rgb outside = blurred.At(int(edge.x) - 12, int(edge.y));
  EXPECT_GT(outside.b - outside.r, kBackground.b - kBackground.r + 5) << outside;
  // Switching it off again restores the sharp picture.
  Overlay("Blur Camera")->SetEnabled(false);
  EXPECT_EQ(Render().rgba, sharp.rgba);
}

TEST_F(GlRender, DrawCallsDoNotGrowWithTheNumberOfBalls) {
  eng::Resources::SetAssetsDir(mf::test::Fixtures("render"));
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, 30});
  cam->AddComponent<eng::Camera>();
  auto addBalls = [](int n, const char* material) {
    for (int i = 0; i < n; ++i) {
      auto* b = eng::GameObject::Create("Ball");
      b->transform().SetLocalPosition({float(i % 20) * 0.6f - 6.0f, float(i / 20) * 0.6f - 10.0f, 0});
      auto* r = b->AddComponent<eng::MeshRenderer>();
      r->mesh = "Sphere";
      r->SetMaterial(eng::Material::Load(material));
    }
  };
  addBalls(10, "Materials/Blue");
  addBalls(10, "Materials/Green");
  Render();
  int few = gl.drawCalls();
  addBalls(300, "Materials/Blue");
  addBalls(300, "Materials/Green");
  Image img = Render();
  EXPECT_EQ(gl.drawCalls(), few);
  EXPECT_EQ(few, 2);  // one instanced draw per material kind
  EXPECT_LE(Diff(Seen(img, {-6.0f, -10.0f, 0.0f}), kBlue), 3);
}

TEST_F(GlRender, TexturesStandUprightAndTurnWithTheBall) {
  eng::Resources::SetAssetsDir(mf::test::Fixtures("render"));
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, 10});
  cam->AddComponent<eng::Camera>()->backgroundColor = eng::Color(0, 0, 0, 1);
  auto make = [](const char* mesh, glm::vec3 at, glm::vec3 euler) {
    auto* go = eng::GameObject::Create(mesh);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalScale(glm::vec3(2.0f));
    go->transform().SetLocalEulerAngles(euler);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = mesh;
    r->SetMaterial(eng::Material::Load("Materials/TopWhite"));
    return go;
  };
  make("Quad", {-1.5f, 3, 0}, {0, 0, 0});
  make("Sphere", {1.5f, 3, 0}, {0, 0, 0});
  make("Sphere", {1.5f, -3, 0}, {180, 0, 0});  // upside down
  Image img = Render();
  const Rgb white = kWhite, dark = Hex(0x141414);
  // The picture's top half is white: on the quad's top and on the ball's northern half.
  EXPECT_LE(Diff(Seen(img, {-1.5f, 3.5f, 0}), white), 3) << Seen(img, {-1.5f, 3.5f, 0});
  EXPECT_LE(Diff(Seen(img, {-1.5f, 2.5f, 0}), dark), 3) << Seen(img, {-1.5f, 2.5f, 0});
  EXPECT_LE(Diff(Seen(img, {1.5f, 3.5f, 0.7f}), white), 3);
  EXPECT_LE(Diff(Seen(img, {1.5f, 2.5f, 0.7f}), dark), 3);
  // Turned over, the ball shows its dark half on top.
  EXPECT_LE(Diff(Seen(img, {1.5f, -2.5f, 0.7f}), dark), 3);
  EXPECT_LE(Diff(Seen(img, {1.5f, -3.5f, 0.7f}), white), 3);
}

TEST_F(GlRender, OverlayTextIsDrawnInTheTopLeftCorner) {
  LoadFixture();
  auto inkTopLeft = [](const Image& img) {
    int n = 0;
    for (int y = 1200; y < 1275; ++y)
      for (int x = 5; x < 300; ++x) n += Diff(img.At(x, y), kBackground) > 60;
    return n;
  };
  EXPECT_EQ(inkTopLeft(Render()), 0);
  eng::RenderSystem::SetOverlayText("frame 16.7 ms\ndraw calls 7");
  Image shown = Render();
  eng::RenderSystem::SetOverlayText("");
  EXPECT_GT(inkTopLeft(shown), 200);
}

TEST_F(GlRender, WindowedRunStopsAfterItsFrames) {
  eng::Resources::SetAssetsDir(mf::test::Fixtures("render"));
  window.Close();  // the run opens its own window
  mf::Options o;
  o.scene = "RenderFixture";
  o.frames = 5;
  o.stats = true;
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
  // Off screen: a real window here would open over the end-to-end test's game window when
  // both run at once on the same display, and take its pointer events.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(mf::RunWindowed(o), 0) << (logLines.empty() ? "" : logLines.back());
  // Afterwards the engine is fresh and the screen is as headless runs have it.
  EXPECT_EQ(eng::Camera::main(), nullptr);
  EXPECT_EQ(eng::Screen::width(), 720);
  EXPECT_EQ(eng::Screen::height(), 1280);
  EXPECT_EQ(eng::RenderSystem::backend(), nullptr);
  o.scene = "NoSuchScene";
  EXPECT_EQ(mf::RunWindowed(o), 1);
  EXPECT_TRUE(LogHas("scene \"NoSuchScene\""));
}

TEST_F(GlRender, ScreenshotWritesThePictureAsPng) {
  eng::Resources::SetAssetsDir(mf::test::Fixtures("render"));
  mf::Options o;
  o.scene = "RenderFixture";
  o.frames = 3;
  o.out = (std::filesystem::temp_directory_path() / "mf_render_test_shot.png").string();
  std::filesystem::remove(o.out);
  window.Close();  // the screenshot opens its own window
  int seen = 0;
  ASSERT_EQ(mf::RunScreenshot(o, [&](long long f) { seen = int(f) + 1; }), 0)
      << (logLines.empty() ? "" : logLines.back());
  EXPECT_EQ(seen, 3);
  Image png;
  ASSERT_TRUE(eng::DecodeImage(o.out, png.w, png.h, png.rgba));
  EXPECT_EQ(png.w, 720);
  EXPECT_EQ(png.h, 1280);
  EXPECT_LE(Diff(png.At(20, 1260), kBackground), 2);
  // The blue ball at (1.5, 3, 0) as a camera at (0, 0, 10) with a 60 degree view sees it.
  float halfH = 10.0f * std::tan(glm::radians(30.0f)), halfW = halfH * 720.0f / 1280.0f;
  EXPECT_LE(Diff(png.At(int(360 + 1.5f / halfW * 360), int(640 + 3.0f / halfH * 640)), kBlue), 3);
  std::filesystem::remove(o.out);

  o.out.clear();
  EXPECT_EQ(mf::RunScreenshot(o), 2);
  EXPECT_TRUE(LogHas("--out FILE.png is needed"));
}

}  // namespace
