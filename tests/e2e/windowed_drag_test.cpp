// The real game in a real window: the binary runs under the X display (Xvfb in `make test`),
// xdotool drags pin 1 of level 1 with real pointer events, and frames captured before and
// after show what a player would see: the pin gone, the balls fallen, the bottle's count
// changed. Regions and colours are checked, not a golden image, so art changes survive.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/text/text_label_3d.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/bowl.h"
#include "support/captured_frame.h"
#include "support/real_game.h"
#include "support/screen_points.h"
#include "tests/support/engine_fixture.h"

namespace mf {
namespace {

using test::Picture;
using test::ToWindow;

namespace fs = std::filesystem;

// Screen points (pixels, origin top-left at 720x1280) of what the test looks at.
struct LevelOneLayout {
  test::Drag pin;
  glm::vec2 ballsAt;   // the middle of the balls held by the pin
  glm::vec2 labelAt;   // the bottle's count label
  glm::vec2 bottleAt;  // inside the bottle, near its bottom
  glm::vec2 backdropAt;  // plain backdrop beside the level, clear of the HUD
  glm::ivec3 background;
};

class WindowedDragTest : public test::EngineTest {
 protected:
  // Lays out level 1 headless (the conversions are the same as in the window).
  LevelOneLayout Measure() {
    LevelOneLayout l;
    test::HeadlessLevel headless(fs::temp_directory_path() / ("mf-e2e-layout-" + std::to_string(getpid())), 1);
    Level* level = headless.loaded() ? GameManager::Inst()->level() : nullptr;
    if (!level) return l;
    l.pin = test::PinDrag(1);
    l.backdropAt = test::BackdropProbe();
    glm::vec3 sum(0.0f);
    auto balls = level->gameObject().GetComponentsInChildren<Ball>();
    for (Ball* b : balls) sum += b->transform().position();
    l.ballsAt = ToWindow(sum / float(std::max<size_t>(1, balls.size())));
    Bowl* bowl = level->bowlList.empty() ? nullptr : level->bowlList[0].get();
    auto* label = level->gameObject().GetComponentInChildren<eng::TextLabel3D>();
    EXPECT_TRUE(bowl && label);
    if (label) l.labelAt = ToWindow(label->transform().position());
    if (bowl) l.bottleAt = ToWindow(bowl->transform().position() + glm::vec3(0, -3.8f, 0));
    return l;
  }
};

// Share of pixels in a box around `c` that differ from `colour` by more than `tolerance`.
float ShareUnlike(const Picture& p, glm::vec2 c, int half, glm::ivec3 colour, int tolerance = 40) {
  int n = 0, unlike = 0;
  for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
    for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
      glm::ivec3 d = glm::abs(p.At(x, y) - colour);
      unlike += (d.x + d.y + d.z) > tolerance;
      ++n;
    }
  return n ? float(unlike) / n : 0.0f;
}

// Share of strongly coloured pixels (balls; not the pastel background, the glass or the label).
float ShareSaturated(const Picture& p, glm::vec2 c, int half) {
  int n = 0, vivid = 0;
  for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
    for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
      glm::ivec3 v = p.At(x, y);
      vivid += std::max({v.x, v.y, v.z}) - std::min({v.x, v.y, v.z}) > 100;
      ++n;
    }
  return n ? float(vivid) / n : 0.0f;
}

// Mean colour difference of two pictures in a box.
float Difference(const Picture& a, const Picture& b, glm::vec2 c, int half) {
  double sum = 0;
  int n = 0;
  for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
    for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= a.w || y >= a.h) continue;
      glm::ivec3 d = glm::abs(a.At(x, y) - b.At(x, y));
      sum += d.x + d.y + d.z;
      ++n;
    }
  return n ? float(sum / n) : 0.0f;
}

TEST_F(WindowedDragTest, DraggingPinOneOfLevelOneDropsTheBallsIntoTheBottle) {
  if (const std::string why = test::NoRealWindows(); !why.empty()) GTEST_SKIP() << why;
  LevelOneLayout l = Measure();
  ASSERT_FALSE(HasFailure()) << "level 1 could not be measured";

  fs::path dir = fs::temp_directory_path() / ("mf-e2e-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  test::RealGame game;
  ASSERT_TRUE(game.Start(dir, "game", {"--data-dir", (dir / "data").string(), "--seed", "1"}));
  ASSERT_TRUE(game.Wait("level-playable 1"));
  ASSERT_TRUE(game.Wait("balls-at-rest 1"));  // the balls have come out and settled on the pin

  Picture before = game.Capture();
  ASSERT_EQ(before.w, 720);
  ASSERT_EQ(before.h, 1280);
  l.background = before.At(l.backdropAt);

  // The pin flies out, the balls fall into the bottle and the level is cleared; a second
  // after that the clear screen covers the level. The last frame before that screen shows
  // the level's end state.
  const int lastBeforeClearScreen = game.AskForFrameBeforeNextScreen();
  // The drag: real pointer events into the window, as a player's finger or mouse makes them.
  const size_t pulled = game.signals().Mark();
  ASSERT_TRUE(game.Drag(l.pin.from, l.pin.to));
  ASSERT_TRUE(game.Wait("level-decided 1 clear", pulled));
  ASSERT_TRUE(game.Wait("screen Level Clear shown", pulled)) << "the clear screen never came";
  Picture after = game.Collect(lastBeforeClearScreen);
  ASSERT_EQ(after.w, 720);
  glm::ivec4 next;
  EXPECT_TRUE(game.signals().WaitPressable("Panel/Button (next)", next)) << "the clear screen takes no press";
  Picture cleared = game.Capture();
  EXPECT_GT(ShareUnlike(cleared, l.backdropAt, 3, l.background), 0.5f) << "the clear screen's backdrop";
  EXPECT_LT(ShareUnlike(after, l.backdropAt, 3, l.background), 0.5f) << "the frame before the clear screen";
  EXPECT_TRUE(game.Close()) << "the game did not close cleanly";

  // The pin has moved: where it was grabbed there is background now.
  EXPECT_GT(ShareUnlike(before, l.pin.from, 3, l.background), 0.5f);
  EXPECT_LT(ShareUnlike(after, l.pin.from, 3, l.background), 0.2f);
  // The balls have fallen: the pin's shelf is empty, the bottle holds colour.
  EXPECT_GT(ShareUnlike(before, l.ballsAt, 25, l.background), 0.4f);
  EXPECT_LT(ShareUnlike(after, l.ballsAt, 25, l.background), 0.1f);
  EXPECT_GT(ShareSaturated(after, l.bottleAt, 30), ShareSaturated(before, l.bottleAt, 30) + 0.08f);
  // The bottle's label has changed.
  EXPECT_GT(Difference(before, after, l.labelAt, 30), 20.0f);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace mf
