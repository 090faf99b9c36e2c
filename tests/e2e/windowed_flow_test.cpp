// The player's loop in a real window: the binary runs under the X display (Xvfb in
// `make test`) and xdotool plays it with real pointer events. Level 1 is cleared by dragging
// its pin, the clear screen's continue button is clicked and level 2 starts; level 3 is
// failed (its pin 1 pulled first drops the balls past the bottle), the fail screen's retry
// button is clicked and the level comes back. Captured frames are checked by region and
// colour (the popup's dark backdrop, the buttons' faces), and the player store afterwards by
// value. The shop is opened from the HUD, a won skin is
// chosen, and the rebuilt level's balls are seen to wear it. (ctest runs the windowed tests
// one at a time: they share the display's pointer.)
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/store/store.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "screens/hud_level.h"
#include "screens/shop.h"
#include "screens/shop_node.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_level_fail.h"
#include "support/captured_frame.h"
#include "support/real_game.h"
#include "support/screen_points.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/level_data.h"

namespace mf {
namespace {

using test::Drag;
using test::Picture;
using test::ToWindow;

namespace fs = std::filesystem;

// Where things are on a 720x1280 window, measured headless (the same layout and cameras).
struct Layout {
  Drag level1Pin;
  Drag level3Pin;                         // pin 1 of level 3: pulled first, it drops the balls past the bottle
  glm::vec2 continueButton, retryButton;  // centres (clicked)
  glm::vec2 continueFace, retryFace;      // a point of each button's plain face, under its label
  glm::vec2 backdropProbe;  // plain backdrop beside level 1, clear of the HUD; dark while a popup is shown
};

bool Similar(glm::ivec3 a, glm::ivec3 b, int tolerance = 60) {
  glm::ivec3 d = glm::abs(a - b);
  return d.x + d.y + d.z <= tolerance;
}
std::string Rgb(glm::ivec3 c) {
  return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}
int Brightness(glm::ivec3 c) { return (c.x + c.y + c.z) / 3; }
// Strongly coloured (the default balls' reds, blues and greens), not the lilac background,
// the grey pins or the black and white domino skin.
bool Colourful(glm::ivec3 c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) > 110; }
// Near white: the domino skin's white balls.
bool Pearly(glm::ivec3 c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) < 50 && Brightness(c) > 170; }
// Near black: its black balls.
bool Inky(glm::ivec3 c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) < 40 && Brightness(c) < 60; }

// Where the shop's parts and level 1's resting balls are on a 720x1280 window.
struct ShopLayout {
  glm::vec2 shopButton, pearlCell, doneButton;
  std::string pearlPath;                      // the end of the pearl cell's object path
  glm::vec2 ballsMin{1e9f}, ballsMax{-1e9f};  // window pixels around the balls at rest
  glm::vec2 backdropProbe;                    // plain backdrop beside the level, clear of the HUD
};

int CountIn(const Picture& p, glm::vec2 from, glm::vec2 to, bool (*test)(glm::ivec3)) {
  int n = 0;
  for (int y = int(from.y); y <= int(to.y); ++y)
    for (int x = int(from.x); x <= int(to.x); ++x) n += test(p.At({float(x), float(y)})) ? 1 : 0;
  return n;
}

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("mf-e2e-" + name + "-" + std::to_string(getpid()));
}

class WindowedFlowTest : public test::EngineTest {
 protected:
  Layout Measure() {
    Layout l;
    {
      test::HeadlessLevel headless(Scratch("flow-layout"), 1);
      l.level1Pin = test::PinDrag(1);
      l.backdropProbe = test::BackdropProbe();
      UILevelClear* clear = UILevelClear::OnCreate();
      l.continueButton =
          test::ButtonCentre(clear ? &clear->gameObject() : nullptr, "Panel/Button (next)", &l.continueFace);
    }
    test::HeadlessLevel headless(Scratch("flow-layout"), 3);
    l.level3Pin = test::PinDrag(1);
    UILevelFail* fail = UILevelFail::OnCreate();
    l.retryButton = test::ButtonCentre(fail ? &fail->gameObject() : nullptr, "Panel/Button (retry)", &l.retryFace);
    return l;
  }

  ShopLayout MeasureShop() {
    ShopLayout l;
    test::HeadlessLevel headless(Scratch("shop-layout"), 1);
    l.backdropProbe = test::BackdropProbe();
    for (Ball* b : GameManager::Inst()->level()->gameObject().GetComponentsInChildren<Ball>()) {
      const glm::vec2 at = ToWindow(b->transform().position());
      l.ballsMin = glm::min(l.ballsMin, at);
      l.ballsMax = glm::max(l.ballsMax, at);
    }
    l.ballsMin -= glm::vec2(8.0f);
    l.ballsMax += glm::vec2(8.0f);
    HudLevel* hud = HudLevel::Inst();
    l.shopButton = test::ButtonCentre(hud ? &hud->gameObject() : nullptr, "Button (shop)");
    Shop* shop = Shop::OnCreate();
    test::HeadlessLevel::Frames(60);  // past the entrance
    ShopNode* pearl = nullptr;
    if (shop && shop->_currentTap)
      for (ShopNode* cell : shop->_currentTap->GetComponentsInChildren<ShopNode>())
        if (cell->index() == 1) pearl = cell;
    EXPECT_NE(pearl, nullptr);
    if (pearl) {
      l.pearlCell = test::ButtonCentre(&pearl->gameObject(), "Image (item)");
      l.pearlPath = "Scroll View (Ball)/Viewport/Content/" + pearl->gameObject().name();
    }
    l.doneButton = test::ButtonCentre(shop ? &shop->gameObject() : nullptr, "Panel/Button (done)");
    return l;
  }

  // Starts the game at `level` and waits for the balls to come out and settle on the pins.
  bool LaunchAndSettle(test::RealGame& game, const fs::path& dir, int level) {
    const std::string n = std::to_string(level);
    return game.Start(dir, "level-" + n,
                      {"--level", n, "--data-dir", (dir / "data").string(), "--seed", "1"}) &&
           game.Wait("level-playable " + n) && game.Wait("balls-at-rest " + n);
  }
};

TEST_F(WindowedFlowTest, ClickingThroughAClearAndAFailWithRealPointerEvents) {
  if (const std::string why = test::NoRealWindows(); !why.empty()) GTEST_SKIP() << why;
  const Layout l = Measure();
  ASSERT_FALSE(HasFailure()) << "the layout could not be measured";
  fs::path dir = Scratch("flow");
  fs::remove_all(dir);
  fs::create_directories(dir);

  // ---- level 1: clear, continue ----
  test::RealGame game;
  ASSERT_TRUE(LaunchAndSettle(game, dir, 1));
  Picture start = game.Capture();
  ASSERT_EQ(start.w, 720);
  const glm::ivec3 levelBackground = start.At(l.backdropProbe);
  size_t mark = game.signals().Mark();
  ASSERT_TRUE(game.Drag(l.level1Pin.from, l.level1Pin.to));
  ASSERT_TRUE(game.Wait("level-decided 1 clear", mark));

  const glm::ivec3 green(0x3C, 0xCB, 0x6A);
  auto popupShown = [&](const Picture& p) {
    return Brightness(p.At(l.backdropProbe)) < Brightness(levelBackground) - 60;
  };
  glm::ivec4 rect;
  ASSERT_TRUE(game.signals().WaitPressable("Panel/Button (next)", rect)) << "the clear screen did not open";
  Picture shot = game.Capture();
  EXPECT_TRUE(popupShown(shot)) << "the clear screen's backdrop: " << Rgb(shot.At(l.backdropProbe));
  EXPECT_TRUE(Similar(shot.At(l.continueFace), green)) << "the continue button is shown: "
                                                       << Rgb(shot.At(l.continueFace));
  mark = game.signals().Mark();
  ASSERT_TRUE(game.ClickButton("Panel/Button (next)", l.continueButton));
  ASSERT_TRUE(game.Wait("level-playable 2", mark));
  EXPECT_FALSE(popupShown(game.Capture())) << "the clear screen stayed after continue";
  EXPECT_TRUE(game.Close()) << "the game did not close cleanly";

  ASSERT_TRUE(eng::Store::Open((dir / "data").string()));
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 2);
  EXPECT_EQ(eng::Store::GetInt("usr_gold", 0), test::ClearCoinOf(1));
  eng::Store::Close();

  // ---- level 3: fail, retry ----
  ASSERT_TRUE(LaunchAndSettle(game, dir, 3));
  mark = game.signals().Mark();
  ASSERT_TRUE(game.Drag(l.level3Pin.from, l.level3Pin.to));
  ASSERT_TRUE(game.Wait("level-decided 3 fail", mark));
  const glm::ivec3 blue(0x3E, 0x8E, 0xF7);
  ASSERT_TRUE(game.signals().WaitPressable("Panel/Button (retry)", rect)) << "the fail screen did not open";
  shot = game.Capture();
  EXPECT_TRUE(popupShown(shot)) << "the fail screen's backdrop: " << Rgb(shot.At(l.backdropProbe));
  EXPECT_TRUE(Similar(shot.At(l.retryFace), blue)) << "the retry button is shown: " << Rgb(shot.At(l.retryFace));
  mark = game.signals().Mark();
  ASSERT_TRUE(game.ClickButton("Panel/Button (retry)", l.retryButton));
  ASSERT_TRUE(game.Wait("level-playable 3", mark));
  shot = game.Capture();
  EXPECT_TRUE(!popupShown(shot) && !Similar(shot.At(l.retryFace), blue)) << "the fail screen stayed after retry";
  EXPECT_TRUE(game.Close()) << "the game did not close cleanly";

  ASSERT_TRUE(eng::Store::Open((dir / "data").string()));
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 3) << "a retry keeps the level";
  EXPECT_EQ(eng::Store::GetInt("usr_gold", 0), test::ClearCoinOf(1)) << "a fail pays nothing";
  eng::Store::Close();
  if (!HasFailure()) fs::remove_all(dir);
}

TEST_F(WindowedFlowTest, ChoosingAWonSkinInTheShopRebuildsTheLevelWithThatSkinsBalls) {
  if (const std::string why = test::NoRealWindows(); !why.empty()) GTEST_SKIP() << why;
  const ShopLayout l = MeasureShop();
  ASSERT_FALSE(HasFailure()) << "the shop could not be measured";
  ASSERT_LT(l.ballsMin.x, l.ballsMax.x);
  fs::path dir = Scratch("shop");
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The domino balls (skin 1, black and white) have come out of a gift box already.
  ASSERT_TRUE(eng::Store::Open((dir / "data").string()));
  eng::Store::SetInt("usr_myBallCnt", 1);
  eng::Store::Save();
  eng::Store::Close();

  test::RealGame game;
  ASSERT_TRUE(LaunchAndSettle(game, dir, 1));
  Picture before = game.Capture();
  ASSERT_EQ(before.w, 720);
  const int colourfulBefore = CountIn(before, l.ballsMin, l.ballsMax, Colourful);
  const int pearlyBefore = CountIn(before, l.ballsMin, l.ballsMax, Pearly);
  const int inkyBefore = CountIn(before, l.ballsMin, l.ballsMax, Inky);
  EXPECT_GT(colourfulBefore, 300) << "the default balls are red, orange, green, blue...";
  const glm::ivec3 background = before.At(l.backdropProbe);
  auto popupShown = [&](const Picture& p) { return Brightness(p.At(l.backdropProbe)) < Brightness(background) - 60; };

  ASSERT_TRUE(game.ClickButton("Button (shop)", l.shopButton));
  glm::ivec4 rect;
  ASSERT_TRUE(game.signals().WaitPressable(l.pearlPath, rect)) << "the shop did not open";
  EXPECT_TRUE(popupShown(game.Capture())) << "the shop's backdrop";
  ASSERT_TRUE(game.ClickButton(l.pearlPath, l.pearlCell));
  const size_t done = game.signals().Mark();
  ASSERT_TRUE(game.ClickButton("Panel/Button (done)", l.doneButton));
  // The level is built again and its new balls come out and settle.
  const size_t rebuilt = game.Wait("level-playable 1", done);
  ASSERT_TRUE(rebuilt);
  ASSERT_TRUE(game.Wait("balls-at-rest 1", rebuilt));
  Picture after = game.Capture();
  EXPECT_FALSE(popupShown(after)) << "the shop stayed after done";
  const int colourfulAfter = CountIn(after, l.ballsMin, l.ballsMax, Colourful);
  const int pearlyAfter = CountIn(after, l.ballsMin, l.ballsMax, Pearly);
  const int inkyAfter = CountIn(after, l.ballsMin, l.ballsMax, Inky);
  EXPECT_LT(colourfulAfter, colourfulBefore / 5) << "the rebuilt level's balls are no longer the default ones";
  EXPECT_GT(pearlyAfter, pearlyBefore + 300) << "some are white";
  EXPECT_GT(inkyAfter, inkyBefore + 300) << "some are black";
  EXPECT_TRUE(game.Close()) << "the game did not close cleanly";

  ASSERT_TRUE(eng::Store::Open((dir / "data").string()));
  EXPECT_EQ(eng::Store::GetInt("usr_SelectBall", -1), 1);
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 1) << "the same level, built again";
  eng::Store::Close();
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace mf
