// The player's loop in a real window: the binary runs under the X display (Xvfb in
// `make test`) and xdotool plays it with real pointer events. Level 1 is cleared by dragging
// its pin, the clear screen's continue button is clicked and level 2 starts; level 3 is
// failed, the fail screen's retry button is clicked and the level comes back. Captured
// frames are checked by region and colour (the popup's dark backdrop, the buttons' faces),
// and the player store afterwards by value. The shop is opened from the HUD, a won skin is
// chosen, and the rebuilt level's balls are seen to wear it. (ctest runs the windowed tests
// one at a time: they share the display's pointer.)
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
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
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/pin.h"
#include "screens/hud_level.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_level_fail.h"
#include "pieces/ball.h"
#include "screens/shop.h"
#include "screens/shop_node.h"
#include "screens/ui_screens.h"
#include "tests/support/engine_fixture.h"
#include "support/captured_frame.h"
#include "support/child_process.h"
#include "support/shell.h"

namespace mf {
namespace {

using test::Output;
using test::Picture;
using test::Tool;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Drag {
  glm::vec2 from, to;  // window pixels, origin top left
};

// Where things are on a 720x1280 window, measured headless (the same layout and cameras).
struct Layout {
  Drag level1Pin;
  Drag level3Pins[2];                     // pin 1, then pin 2: the order that fails level 3
  glm::vec2 continueButton, retryButton;  // centres (clicked)
  glm::vec2 continueFace, retryFace;      // a point of each button's plain face, under its label
  glm::vec2 backdropProbe{360, 1240};  // below the floor, clear of every level and the HUD; dark while a popup is shown
};

glm::vec2 ToWindow(glm::vec2 screenFromBottom) {
  return {screenFromBottom.x, float(eng::Screen::height()) - screenFromBottom.y};
}
glm::vec2 ToWindow(const glm::vec3& world) {
  return ToWindow(glm::vec2(eng::Camera::main()->WorldToScreenPoint(world)));
}

bool Similar(glm::ivec3 a, glm::ivec3 b, int tolerance = 60) {
  glm::ivec3 d = glm::abs(a - b);
  return d.x + d.y + d.z <= tolerance;
}
int Brightness(glm::ivec3 c) { return (c.x + c.y + c.z) / 3; }
// Strongly coloured (the default balls' reds, blues and greens), not the lilac background,
// the grey pins or the pearl skin.
bool Colourful(glm::ivec3 c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) > 110; }
// Near white: the pearl skin.
bool Pearly(glm::ivec3 c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) < 50 && Brightness(c) > 170; }

// Where the shop's parts and level 1's resting balls are on a 720x1280 window.
struct ShopLayout {
  glm::vec2 shopButton, pearlCell, doneButton;
  glm::vec2 ballsMin{1e9f}, ballsMax{-1e9f};  // window pixels around the balls at rest
};

int CountIn(const Picture& p, glm::vec2 from, glm::vec2 to, bool (*test)(glm::ivec3)) {
  int n = 0;
  for (int y = int(from.y); y <= int(to.y); ++y)
    for (int x = int(from.x); x <= int(to.x); ++x) n += test(p.At({float(x), float(y)})) ? 1 : 0;
  return n;
}


class WindowedFlowTest : public test::EngineTest {
 protected:

  Drag PinDrag(int n) {
    Level* level = GameManager::Inst()->level();
    std::vector<Pin*> pins = level ? level->gameObject().GetComponentsInChildren<Pin>() : std::vector<Pin*>{};
    EXPECT_GE(int(pins.size()), n);
    glm::vec3 grab, pull;
    if (int(pins.size()) < n || !PinPullPath(*pins[n - 1], grab, pull)) return {};
    return {ToWindow(grab), ToWindow(grab + pull * 4.0f)};
  }
  glm::vec2 ButtonCentre(eng::GameObject* screen, const std::string& path, glm::vec2* face = nullptr) {
    eng::GameObject* b = screen ? screen->FindChild(path) : nullptr;
    EXPECT_NE(b, nullptr) << path;
    if (!b) return {};
    b->SetActive(true);
    glm::vec4 r(0.0f);
    eng::ui::System().Refresh();
    EXPECT_TRUE(eng::ui::System().ScreenRect(b, r)) << path;
    if (face) *face = ToWindow(glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.18f));
    return ToWindow(glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f));
  }
  void LoadLevel(const fs::path& dir, int n) {
    eng::Engine::Reset();
    eng::Store::Close();
    fs::remove_all(dir);
    ASSERT_TRUE(eng::Store::Open(dir.string()));
    eng::Store::SetInt("usr_level", n);
    ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    Frames(120);
  }
  Layout Measure() {
    Layout l;
    InstallUiScreens();
    fs::path dir = fs::temp_directory_path() / ("mf-e2e-flow-layout-" + std::to_string(getpid()));
    LoadLevel(dir, 1);
    l.level1Pin = PinDrag(1);
    UILevelClear* clear = UILevelClear::OnCreate();
    l.continueButton = ButtonCentre(clear ? &clear->gameObject() : nullptr, "Panel/Button (next)", &l.continueFace);
    LoadLevel(dir, 3);
    l.level3Pins[0] = PinDrag(1);
    l.level3Pins[1] = PinDrag(2);
    UILevelFail* fail = UILevelFail::OnCreate();
    l.retryButton = ButtonCentre(fail ? &fail->gameObject() : nullptr, "Panel/Button (retry)", &l.retryFace);
    eng::Engine::Reset();
    eng::Store::Close();
    GameScreens::Install(nullptr);
    fs::remove_all(dir);
    return l;
  }

  ShopLayout MeasureShop() {
    ShopLayout l;
    InstallUiScreens();
    fs::path dir = fs::temp_directory_path() / ("mf-e2e-shop-layout-" + std::to_string(getpid()));
    LoadLevel(dir, 1);
    Frames(120);  // the balls come to rest on the pin
    for (Ball* b : GameManager::Inst()->level()->gameObject().GetComponentsInChildren<Ball>()) {
      const glm::vec2 at = ToWindow(b->transform().position());
      l.ballsMin = glm::min(l.ballsMin, at);
      l.ballsMax = glm::max(l.ballsMax, at);
    }
    l.ballsMin -= glm::vec2(8.0f);
    l.ballsMax += glm::vec2(8.0f);
    HudLevel* hud = HudLevel::Inst();
    l.shopButton = ButtonCentre(hud ? &hud->gameObject() : nullptr, "Button (shop)");
    Shop* shop = Shop::OnCreate();
    Frames(60);  // past the entrance
    ShopNode* pearl = nullptr;
    if (shop && shop->_currentTap)
      for (ShopNode* cell : shop->_currentTap->GetComponentsInChildren<ShopNode>())
        if (cell->index() == 1) pearl = cell;
    EXPECT_NE(pearl, nullptr);
    if (pearl) l.pearlCell = ButtonCentre(&pearl->gameObject(), "Image (item)");
    l.doneButton = ButtonCentre(shop ? &shop->gameObject() : nullptr, "Panel/Button (done)");
    eng::Engine::Reset();
    eng::Store::Close();
    GameScreens::Install(nullptr);
    fs::remove_all(dir);
    return l;
  }

  // Starts the game at `level` in a real X11 window, its output in the folder's log.
  bool Launch(const fs::path& dir, int level) {
    const std::string log = (dir / ("game-" + std::to_string(level) + ".log")).string();
    const bool started =
        game_.Start(MF_BINARY,
                    {"--window", "720x1280", "--level", std::to_string(level), "--data-dir", (dir / "data").string(),
                     "--capture", (dir / "frame").string(), "--seed", "1"},
                    [&] {
                      unsetenv("SDL_VIDEODRIVER");
                      if (FILE* f = std::freopen(log.c_str(), "w", stdout)) dup2(fileno(f), 2);
                    });
    window_ = started ? Output("xdotool search --sync --onlyvisible --name '^Marblefall$' 2>/dev/null | head -n 1")
                      : std::string();
    captures_ = 0;
    return started;
  }
  // Starts the game at `level`, lets the balls come out and settle on the pins, and captures
  // that first picture.
  Picture LaunchAndSettle(const fs::path& dir, int level) {
    EXPECT_TRUE(Launch(dir, level));
    EXPECT_FALSE(window_.empty()) << "the game window did not appear";
    if (!game_.running() || window_.empty()) return {};
    std::this_thread::sleep_for(3s);
    return Capture(dir);
  }
  // Closes the game as the window manager would; true when it exited cleanly.
  bool Close() {
    const int status = game_.Stop();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  Picture Capture(const fs::path& dir) {
    const std::string file = (dir / ("frame-" + std::to_string(++captures_) + ".png")).string();
    Picture pic = test::CaptureFrame(game_.pid(), file);
    EXPECT_GT(pic.w, 0) << file;
    return pic;
  }
  std::string At(glm::vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); }
  void DragWith(const Drag& d) {
    ASSERT_TRUE(Tool("xdotool mousemove --window " + window_ + " " + At(d.from) + " mousedown 1"));
    for (int i = 1; i <= 10; ++i) {
      std::this_thread::sleep_for(40ms);
      Tool("xdotool mousemove --window " + window_ + " " + At(d.from + (d.to - d.from) * (i / 10.0f)));
    }
    ASSERT_TRUE(Tool("xdotool mouseup 1"));
  }
  void Click(glm::vec2 p) { ASSERT_TRUE(Tool("xdotool mousemove --window " + window_ + " " + At(p) + " click 1")); }
  // Captures until `seen` holds (true) or the time is up (false).
  template <class F>
  bool WaitFor(const fs::path& dir, F seen, int seconds, Picture& last) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         std::chrono::steady_clock::now() < end;) {
      last = Capture(dir);
      if (last.w > 0 && seen(last)) return true;
      std::this_thread::sleep_for(300ms);
    }
    return false;
  }

  test::ChildProcess game_;  // stopped and reaped however the test ends
  std::string window_;
  int captures_ = 0;
};

TEST_F(WindowedFlowTest, ClickingThroughAClearAndAFailWithRealPointerEvents) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (make test runs this under Xvfb)";
  if (!Tool("command -v xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
  const Layout l = Measure();
  fs::path dir = fs::temp_directory_path() / ("mf-e2e-flow-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  // ---- level 1: clear, continue ----
  Picture start = LaunchAndSettle(dir, 1);
  ASSERT_EQ(start.w, 720);
  const glm::ivec3 levelBackground = start.At(l.backdropProbe);
  DragWith(l.level1Pin);

  const glm::ivec3 green(0x3C, 0xCB, 0x6A);
  Picture shot;
  auto popupShown = [&](const Picture& p) {
    return Brightness(p.At(l.backdropProbe)) < Brightness(levelBackground) - 60;
  };
  EXPECT_TRUE(WaitFor(dir, popupShown, 25, shot)) << "the clear screen did not open";
  EXPECT_TRUE(WaitFor(
      dir, [&](const Picture& p) { return Similar(p.At(l.continueFace), green); }, 10, shot))
      << "the continue button did not appear";
  Click(l.continueButton);
  EXPECT_TRUE(WaitFor(
      dir, [&](const Picture& p) { return !popupShown(p); }, 10, shot))
      << "the clear screen stayed after continue";
  EXPECT_TRUE(Close()) << "the game did not close cleanly";

  ASSERT_TRUE(eng::Store::Open((dir / "data").string()));
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 2);
  EXPECT_EQ(eng::Store::GetInt("usr_gold", 0), 12);
  eng::Store::Close();

  // ---- level 3: fail, retry ----
  ASSERT_TRUE(Launch(dir, 3));
  ASSERT_FALSE(window_.empty());
  std::this_thread::sleep_for(3s);
  DragWith(l.level3Pins[0]);
  std::this_thread::sleep_for(3s);
  DragWith(l.level3Pins[1]);
  const glm::ivec3 blue(0x3E, 0x8E, 0xF7);
  EXPECT_TRUE(WaitFor(
      dir, [&](const Picture& p) { return popupShown(p) && Similar(p.At(l.retryFace), blue); }, 30, shot))
      << "the fail screen with its retry button did not open";
  Click(l.retryButton);
  EXPECT_TRUE(WaitFor(
      dir, [&](const Picture& p) { return !popupShown(p) && !Similar(p.At(l.retryFace), blue); }, 10, shot))
      << "the fail screen stayed after retry";
  EXPECT_TRUE(Close()) << "the game did not close cleanly";

  ASSERT_TRUE(eng::Store::Open((dir / "data").string()));
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 3) << "a retry keeps the level";
  EXPECT_EQ(eng::Store::GetInt("usr_gold", 0), 12) << "a fail pays nothing";
  eng::Store::Close();
  if (!HasFailure()) fs::remove_all(dir);
}

TEST_F(WindowedFlowTest, ChoosingAWonSkinInTheShopRebuildsTheLevelWithThatSkinsBalls) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (make test runs this under Xvfb)";
  if (!Tool("command -v xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
  const ShopLayout l = MeasureShop();
  ASSERT_LT(l.ballsMin.x, l.ballsMax.x);
  fs::path dir = fs::temp_directory_path() / ("mf-e2e-shop-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The pearl balls (skin 1) have come out of a gift box already.
  ASSERT_TRUE(eng::Store::Open((dir / "data").string()));
  eng::Store::SetInt("usr_myBallCnt", 1);
  eng::Store::Save();
  eng::Store::Close();

  Picture before = LaunchAndSettle(dir, 1);
  ASSERT_EQ(before.w, 720);
  const int colourfulBefore = CountIn(before, l.ballsMin, l.ballsMax, Colourful);
  const int pearlyBefore = CountIn(before, l.ballsMin, l.ballsMax, Pearly);
  EXPECT_GT(colourfulBefore, 300) << "the default balls are red, orange, green, blue...";
  const glm::ivec3 background = before.At({360, 1240});
  auto popupShown = [&](const Picture& p) { return Brightness(p.At({360, 1240})) < Brightness(background) - 60; };

  Click(l.shopButton);
  Picture shot;
  EXPECT_TRUE(WaitFor(dir, popupShown, 10, shot)) << "the shop did not open";
  std::this_thread::sleep_for(1s);  // past its entrance
  Click(l.pearlCell);
  std::this_thread::sleep_for(500ms);
  Click(l.doneButton);
  EXPECT_TRUE(WaitFor(dir, [&](const Picture& p) { return !popupShown(p); }, 10, shot))
      << "the shop stayed after done";
  std::this_thread::sleep_for(3s);  // the new balls come out and settle
  Picture after = Capture(dir);
  const int colourfulAfter = CountIn(after, l.ballsMin, l.ballsMax, Colourful);
  const int pearlyAfter = CountIn(after, l.ballsMin, l.ballsMax, Pearly);
  EXPECT_LT(colourfulAfter, colourfulBefore / 5) << "the rebuilt level's balls are no longer the default ones";
  EXPECT_GT(pearlyAfter, pearlyBefore + 300) << "they are pearls";
  EXPECT_TRUE(Close()) << "the game did not close cleanly";

  ASSERT_TRUE(eng::Store::Open((dir / "data").string()));
  EXPECT_EQ(eng::Store::GetInt("usr_SelectBall", -1), 1);
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 1) << "the same level, built again";
  eng::Store::Close();
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace mf
