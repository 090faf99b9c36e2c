// The hint hand as a player sees it, on a real OpenGL ES context: for the levels whose marker
// asks for the left hand (2, 5 and 7, pins with their knob on the left) the hand, the right
// hand mirrored, is drawn over the marker and reaches out to the left of it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/hint.h"
#include "screens/ui_hint.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/level_data.h"

namespace mf::test {
namespace {

struct Frame {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // top row first
  // Pixels of the hand's white in the box [x0, x1] x [y0, y1] (screen pixels, y up).
  int WhiteIn(glm::vec2 lo, glm::vec2 hi) const {
    int n = 0;
    for (int y = std::max(0, int(lo.y)); y < std::min(h, int(hi.y)); ++y)
      for (int x = std::max(0, int(lo.x)); x < std::min(w, int(hi.x)); ++x) {
        const uint8_t* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
        n += p[0] > 240 && p[1] > 240 && p[2] > 240;
      }
    return n;
  }
};

class HintHandRender : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    if (!window.Open(eng::WindowSettings::Offscreen()))
      GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here";
    ASSERT_TRUE(gl.Init());
    eng::Screen::SetSize(720, 1280);
  }
  void TearDown() override {
    eng::RenderSystem::SetBackend(nullptr);
    InGameTest::TearDown();
  }
  Frame Render() {
    eng::RenderFrame f;
    eng::RenderSystem::Gather(f);
    gl.Render(f);
    Frame img;
    EXPECT_TRUE(gl.ReadPixels(img.w, img.h, img.rgba));
    return img;
  }

  eng::Window window;
  eng::GlRenderer gl;  // declared after the window: goes first, while its context lives
};

// Every level whose hint reaches in from the left (its template says so), the first three.
TEST_F(HintHandRender, TheLeftHandIsDrawnOverTheMarkerOfTheLevelsWhoseHintIsOnTheLeft) {
  std::vector<int> levels = LevelsWithHintHand("Left");
  ASSERT_FALSE(levels.empty());
  if (levels.size() > 3) levels.resize(3);
  for (int n : levels) {
    SCOPED_TRACE(testing::Message() << "level " << n);
    eng::Engine::Reset();
    StoreLevel(n);
    ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    Frames(2);
    Level* lv = GameManager::Inst()->level();
    ASSERT_NE(lv, nullptr);
    Hint* marker = lv->gameObject().GetComponentInChildren<Hint>(true);
    ASSERT_NE(marker, nullptr);
    ASSERT_EQ(marker->HandDir, Hint::eDir::Left);
    const glm::vec2 tip(GameManager::Inst()->mainCam()->WorldToScreenPoint(marker->transform().position()));

    const Frame before = Render();
    marker->OnHandPointing();
    ASSERT_NE(HandPointing::Inst(), nullptr);
    Frames(1);
    const Frame after = Render();
    ASSERT_EQ(after.w, 720);

    // The hand picture is 150 canvas units (pixels here) wide, its centre 58 to the side of and
    // below the fingertip: to the left for the left hand.
    const glm::vec2 leftLo = tip + glm::vec2(-140, -140), leftHi = tip + glm::vec2(20, 20);
    const glm::vec2 rightLo = tip + glm::vec2(-20, -140), rightHi = tip + glm::vec2(140, 20);
    const int leftGain = after.WhiteIn(leftLo, leftHi) - before.WhiteIn(leftLo, leftHi);
    const int rightGain = after.WhiteIn(rightLo, rightHi) - before.WhiteIn(rightLo, rightHi);
    EXPECT_GT(leftGain, 2500) << "the hand's white shows left of the marker at " << tip.x << "," << tip.y;
    EXPECT_GT(leftGain, 2 * rightGain) << "and reaches out to the left, not the right";
  }
}

}  // namespace
}  // namespace mf::test
