// The real game in a real window: the binary runs under the X display (Xvfb in `make test`),
// xdotool drags pin 1 of level 1 with real pointer events, and frames captured before and
// after show what a player would see: the pin gone, the balls fallen, the bottle's count
// changed. Regions and colours are checked, not a golden image, so art changes survive.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/autoplay.h"
#include "engine/render/camera.h"
#include "engine/render/gl_image.h"
#include "engine/store/store.h"
#include "engine/text/text_label_3d.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/bowl.h"
#include "pieces/pin.h"
#include "screens/ui_screens.h"
#include "tests/support/child_process.h"
#include "tests/support/engine_fixture.h"
#include "support/captured_frame.h"
#include "support/shell.h"

namespace mf {
namespace {

using test::Output;
using test::Picture;
using test::Tool;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Screen points (pixels, origin top-left at 720x1280) of what the test looks at.
struct LevelOneLayout {
  glm::vec2 grab, dragTo;
  glm::vec2 ballsAt;   // the middle of the balls held by the pin
  glm::vec2 labelAt;   // the bottle's count label
  glm::vec2 bottleAt;  // inside the bottle, near its bottom
  glm::ivec3 background;
};

glm::vec2 ToScreen(const glm::vec3& world) {
  glm::vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
  return {s.x, float(eng::Screen::height()) - s.y};
}

class WindowedDragTest : public test::EngineTest {
 protected:

  // Lays out level 1 headless with the game's screens (the HUD decides where the camera
  // frames the level), so the conversions are the same as in the window.
  LevelOneLayout Measure() {
    LevelOneLayout l;
    InstallUiScreens();
    fs::path dir = fs::temp_directory_path() / "mf-e2e-layout";
    fs::remove_all(dir);
    EXPECT_TRUE(eng::Store::Open(dir.string()));
    EXPECT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    Frames(120);  // the balls come out and rest on the pin
    Level* level = GameManager::Inst()->level();
    EXPECT_NE(level, nullptr);
    Pin* pin = level->gameObject().GetComponentInChildren<Pin>();
    glm::vec3 grab, pull;
    EXPECT_TRUE(pin && PinPullPath(*pin, grab, pull));
    l.grab = ToScreen(grab);
    l.dragTo = ToScreen(grab + pull * 4.0f);
    glm::vec3 sum(0.0f);
    auto balls = level->gameObject().GetComponentsInChildren<Ball>();
    for (Ball* b : balls) sum += b->transform().position();
    l.ballsAt = ToScreen(sum / float(std::max<size_t>(1, balls.size())));
    Bowl* bowl = level->bowlList.empty() ? nullptr : level->bowlList[0].get();
    auto* label = level->gameObject().GetComponentInChildren<eng::TextLabel3D>();
    EXPECT_TRUE(bowl && label);
    if (label) l.labelAt = ToScreen(label->transform().position());
    if (bowl) l.bottleAt = ToScreen(bowl->transform().position() + glm::vec3(0, -3.8f, 0));
    eng::Engine::Reset();
    eng::Store::Close();
    GameScreens::Install(nullptr);
    fs::remove_all(dir);
    return l;
  }

  Picture Capture(pid_t game, const std::string& file) {
    Picture pic = test::CaptureFrame(game, file);
    EXPECT_GT(pic.w, 0) << file;
    return pic;
  }

  // The game under test: stopped and reaped however the test ends.
  test::ChildProcess game_;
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
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (make test runs this under Xvfb)";
  if (!Tool("command -v xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";

  LevelOneLayout l = Measure();

  fs::path dir = fs::temp_directory_path() / ("mf-e2e-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string prefix = (dir / "frame").string();
  ASSERT_TRUE(game_.Start(
      MF_BINARY, {"--window", "720x1280", "--data-dir", (dir / "data").string(), "--capture", prefix, "--seed", "1"},
      [] { unsetenv("SDL_VIDEODRIVER"); }));  // a real X11 window
  const pid_t game = game_.pid();
  std::string wid = Output("xdotool search --sync --all --onlyvisible --pid " + std::to_string(game) +
                           " --name '^Marblefall$' 2>/dev/null | head -n 1");
  while (!wid.empty() && (wid.back() == '\n' || wid.back() == ' ')) wid.pop_back();
  ASSERT_FALSE(wid.empty()) << "the game window did not appear";
  std::this_thread::sleep_for(3s);  // the balls come out and settle on the pin

  Picture before = Capture(game, prefix + "-1.png");
  ASSERT_EQ(before.w, 720);
  ASSERT_EQ(before.h, 1280);
  l.background = before.At(360, 1240);  // below the floor: plain background in every level, clear of the HUD

  // The drag: real pointer events into the window, as a player's finger or mouse makes them.
  auto at = [&](glm::vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); };
  ASSERT_TRUE(Tool("xdotool mousemove --window " + wid + " " + at(l.grab) + " mousedown 1"));
  for (int i = 1; i <= 10; ++i) {
    std::this_thread::sleep_for(40ms);
    Tool("xdotool mousemove --window " + wid + " " + at(l.grab + (l.dragTo - l.grab) * (i / 10.0f)));
  }
  ASSERT_TRUE(Tool("xdotool mouseup 1"));

  // The pin flies out, the balls fall and settle; a second after the level is decided the
  // clear screen covers it. The last frame before that screen shows the level's end state.
  std::this_thread::sleep_for(1s);
  Picture after;
  bool clearScreen = false;
  for (int i = 2; i < 40 && !clearScreen; ++i) {
    Picture p = Capture(game, prefix + "-" + std::to_string(i) + ".png");
    clearScreen = ShareUnlike(p, {360, 1240}, 3, l.background) > 0.5f;  // the popup's backdrop
    if (!clearScreen) after = p;
  }
  EXPECT_TRUE(clearScreen) << "the clear screen never came";
  ASSERT_EQ(after.w, 720);
  const int status = game_.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not close cleanly";

  // The pin has moved: where it was grabbed there is background now.
  EXPECT_GT(ShareUnlike(before, l.grab, 3, l.background), 0.5f);
  EXPECT_LT(ShareUnlike(after, l.grab, 3, l.background), 0.2f);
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
