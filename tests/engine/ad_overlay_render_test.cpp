// The test ad's overlay on a real OpenGL ES 3.0 context (SDL's offscreen driver unless
// SDL_VIDEODRIVER names another): it covers the whole frame over the game, shows its
// countdown and then its close button where CloseButtonScreenRect says, costs two draw
// calls, and leaves nothing behind once closed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/sdk/ad_sdk.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::sdk::AdSdk;

struct Rgb {
  int r, g, b;
};
int Diff(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

class AdOverlayRender : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetAssetsDir(mf::test::Fixtures("render"));
    const eng::WindowSettings ws = eng::WindowSettings::Offscreen();
    if (!window.Open(ws)) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
    ASSERT_TRUE(gl.Init());
    eng::Screen::SetSize(720, 1280);
    ASSERT_TRUE(eng::Engine::Get().LoadScene("RenderFixture"));
    Frames(2);
  }
  void TearDown() override {
    eng::Screen::SetSize(720, 1280);
    EngineTest::TearDown();
  }
  void Render() {
    eng::RenderFrame f;
    eng::RenderSystem::Gather(f);
    gl.Render(f);
    rgba.clear();
    ASSERT_TRUE(gl.ReadPixels(w, h, rgba));
  }
  Rgb At(glm::vec2 p) const {
    int x = std::clamp(int(p.x), 0, w - 1), y = std::clamp(h - 1 - int(p.y), 0, h - 1);
    const uint8_t* px = &rgba[(size_t(y) * w + x) * 4];
    return {px[0], px[1], px[2]};
  }

  eng::Window window;
  eng::GlRenderer gl;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

const Rgb kBackdrop{0x10, 0x14, 0x1C}, kRewardedPanel{0x6C, 0x4B, 0xE0}, kWhite{255, 255, 255};

TEST_F(AdOverlayRender, TheAdCoversTheGameUntilItIsClosed) {
  Render();
  const int gameCalls = gl.drawCalls();
  const Rgb gameCorner = At({20, 20}), gameMiddle = At({360, 640});
  ASSERT_GT(Diff(gameCorner, kBackdrop), 10) << "the fixture scene must differ from the ad's backdrop";

  AdSdk& sdk = AdSdk::Get();
  ASSERT_TRUE(sdk.Init("0a1b2c3d4"));
  sdk.ShowRewardedVideo();
  Frames(1);
  Render();
  EXPECT_EQ(gl.drawCalls(), gameCalls + 2) << "shapes in one draw, text in another";
  EXPECT_LE(Diff(At({20, 20}), kBackdrop), 2) << At({20, 20});
  EXPECT_LE(Diff(At({700, 300}), kBackdrop), 2);
  // The video panel in the middle, in the rewarded colour (left of its title).
  EXPECT_LE(Diff(At({110, 760}), kRewardedPanel), 3) << At({110, 760});
  glm::vec2 lo, hi;
  EXPECT_FALSE(sdk.CloseButtonScreenRect(lo, hi));

  ASSERT_TRUE(RunUntil([&] { return sdk.CloseButtonScreenRect(lo, hi); }, AdSdk::kRewardedSeconds + 0.5f));
  Render();
  // The close button: a white disc with a dark cross through its middle.
  const glm::vec2 mid = 0.5f * (lo + hi);
  EXPECT_LE(Diff(At(mid + glm::vec2(0.0f, 0.38f * (hi.y - lo.y))), kWhite), 3);
  EXPECT_GT(Diff(At(mid), kWhite), 100) << "the cross";
  EXPECT_LE(Diff(At(lo + glm::vec2(2.0f, 2.0f)), kBackdrop), 3) << "the disc's rounded corner";

  sdk.PressClose();
  Frames(1);
  ASSERT_FALSE(sdk.IsShowing());
  Render();
  EXPECT_EQ(gl.drawCalls(), gameCalls);
  EXPECT_LE(Diff(At({20, 20}), gameCorner), 2);
  EXPECT_LE(Diff(At({360, 640}), gameMiddle), 2);
}

}  // namespace
