// The real game in a real window with --cheats: it opens on the start-up screen, goes into
// level 1, and a tester opens the cheat panel, types a level number with the keyboard and
// presses Go, all through real X events (xdotool), in play and over the clear screen. The
// stored level after quitting shows the whole path worked: start-up, panel, text input,
// handler, player store.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/store/store.h"
#include "screens/ui_manager.h"
#include "support/real_game.h"
#include "support/screen_points.h"
#include "tests/support/engine_fixture.h"

namespace mf {
namespace {

namespace fs = std::filesystem;

// The panel's show toggle, its level field and Go, and level 1's pin, on a 720x1280 window.
struct PanelLayout {
  glm::vec2 show, levelField, go;
  test::Drag pin;
};

class WindowedCheatTest : public test::EngineTest {
 protected:
  PanelLayout Measure() {
    PanelLayout l;
    test::HeadlessLevel headless(fs::temp_directory_path() / ("mf-e2e-cheat-layout-" + std::to_string(getpid())), 1,
                                 /*cheats=*/true);
    eng::Transform* popup = UiManager::Inst()->tmPopup();
    eng::GameObject* panel = popup ? popup->gameObject()->FindChild("Cheat") : nullptr;
    EXPECT_NE(panel, nullptr) << "no cheat panel under the popup root";
    l.pin = test::PinDrag(1);
    l.show = test::ButtonCentre(panel, "Button (showCheat)");
    if (eng::GameObject* controls = panel ? panel->FindChild("Btn") : nullptr) controls->SetActive(true);
    l.levelField = test::ButtonCentre(panel, "Btn/Level Row/Level Input");
    l.go = test::ButtonCentre(panel, "Btn/Level Row/Go");
    return l;
  }
};

TEST_F(WindowedCheatTest, ATesterJumpsToLevelThreeThroughThePanel) {
  if (const std::string why = test::NoRealWindows(); !why.empty()) GTEST_SKIP() << why;
  const PanelLayout l = Measure();
  ASSERT_FALSE(HasFailure()) << "the cheat panel could not be measured";

  fs::path dir = fs::temp_directory_path() / ("mf-e2e-cheat-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = (dir / "data").string();
  test::RealGame game;
  ASSERT_TRUE(game.Start(dir, "game", {"--data-dir", data, "--cheats"}));
  ASSERT_TRUE(game.Wait("startup-drawn"));
  ASSERT_TRUE(game.Wait("level-playable 1"));  // the start-up screen has filled its bar

  ASSERT_TRUE(game.ClickButton("Cheat/Button (showCheat)", l.show));
  size_t mark = game.signals().Mark();
  ASSERT_TRUE(game.ClickButton("Level Row/Level Input", l.levelField));
  ASSERT_TRUE(game.Wait("text-input on", mark)) << "the level field did not take the typing";
  ASSERT_TRUE(game.Key("BackSpace"));  // the field shows the level in play, 1
  ASSERT_TRUE(game.Type("3"));
  mark = game.signals().Mark();
  ASSERT_TRUE(game.ClickButton("Level Row/Go", l.go));
  ASSERT_TRUE(game.Wait("level-playable 3", mark)) << "the jump to level 3 did not build it";

  EXPECT_TRUE(game.Close()) << "the game did not close cleanly";
  ASSERT_TRUE(eng::Store::Open(data));
  EXPECT_EQ(eng::Store::GetInt("usr_level"), 3) << "the jump to level 3 did not reach the store";
  eng::Store::Close();
  if (!HasFailure()) fs::remove_all(dir);
}

// Over the clear screen, whose full-screen backdrop takes every other press: the panel stays
// above it, and the jump closes the screen and builds the level.
TEST_F(WindowedCheatTest, ATesterJumpsFromTheClearScreenThroughThePanel) {
  if (const std::string why = test::NoRealWindows(); !why.empty()) GTEST_SKIP() << why;
  const PanelLayout l = Measure();
  ASSERT_FALSE(HasFailure()) << "the cheat panel could not be measured";

  fs::path dir = fs::temp_directory_path() / ("mf-e2e-cheat-clear-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = (dir / "data").string();
  test::RealGame game;
  ASSERT_TRUE(game.Start(dir, "game", {"--data-dir", data, "--cheats", "--seed", "1"}));
  ASSERT_TRUE(game.Wait("level-playable 1"));
  ASSERT_TRUE(game.Wait("balls-at-rest 1"));
  size_t mark = game.signals().Mark();
  ASSERT_TRUE(game.Drag(l.pin.from, l.pin.to));
  ASSERT_TRUE(game.Wait("level-decided 1 clear", mark));
  ASSERT_TRUE(game.Wait("screen Level Clear shown", mark)) << "the clear screen never came";

  ASSERT_TRUE(game.ClickButton("Cheat/Button (showCheat)", l.show)) << "the panel's toggle is under the clear screen";
  mark = game.signals().Mark();
  ASSERT_TRUE(game.ClickButton("Level Row/Level Input", l.levelField));
  ASSERT_TRUE(game.Wait("text-input on", mark)) << "the level field did not take the typing";
  ASSERT_TRUE(game.Key("BackSpace"));
  ASSERT_TRUE(game.Type("4"));
  mark = game.signals().Mark();
  ASSERT_TRUE(game.ClickButton("Level Row/Go", l.go));
  ASSERT_TRUE(game.Wait("screen Level Clear closed", mark)) << "the jump did not close the clear screen";
  ASSERT_TRUE(game.Wait("level-playable 4", mark)) << "the jump to level 4 did not build it";

  EXPECT_TRUE(game.Close()) << "the game did not close cleanly";
  ASSERT_TRUE(eng::Store::Open(data));
  EXPECT_EQ(eng::Store::GetInt("usr_level"), 4) << "the jump to level 4 did not reach the store";
  eng::Store::Close();
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace mf
