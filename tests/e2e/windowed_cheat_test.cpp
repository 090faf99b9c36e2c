// The real game in a real window with --cheats: it opens on the start-up screen, goes into
// level 1, and a tester opens the cheat panel, types a level number with the keyboard and
// presses Go, all through real X events (xdotool). The stored level after quitting shows the
// whole path worked: start-up, panel, text input, handler, player store.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/store/store.h"
#include "support/child_process.h"
#include "support/shell.h"

namespace mf {
namespace {

using test::Output;
using test::Tool;

namespace fs = std::filesystem;
using namespace std::chrono_literals;


TEST(WindowedCheatTest, ATesterJumpsToLevelThreeThroughThePanel) {
  if (!Tool("command -v xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
  // The display make test runs under; the end-to-end tests take its one pointer in turn.
  const char* shown = std::getenv("DISPLAY");
  if (!shown || !*shown) GTEST_SKIP() << "no X display (make test runs this under Xvfb)";
  const std::string xName = shown;
  const std::string display = "DISPLAY=" + xName + " ";

  fs::path dir = fs::temp_directory_path() / ("mf-e2e-cheat-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = (dir / "data").string();
  // The game is owned by the test: killed and reaped however the test ends.
  test::ChildProcess child;
  ASSERT_TRUE(child.Start(MF_BINARY, {"--window", "720x1280", "--data-dir", data, "--cheats"}, [&] {
    unsetenv("SDL_VIDEODRIVER");  // a real X11 window
    setenv("DISPLAY", xName.c_str(), 1);
  }));
  const pid_t game = child.pid();
  const std::string wid = Output(display + "timeout 60 xdotool search --sync --all --onlyvisible --pid " +
                                 std::to_string(game) + " --name '^Marblefall$' 2>/dev/null | head -n 1");
  ASSERT_FALSE(wid.empty()) << "the game window did not appear";
  std::this_thread::sleep_for(4s);  // the start-up screen fills its bar, level 1 comes in

  // Screen points at 720x1280: the panel's DEV button, the level field and Go.
  auto click = [&](int x, int y) {
    EXPECT_TRUE(Tool(display + "xdotool mousemove --window " + wid + " " + std::to_string(x) + " " + std::to_string(y) +
                     " click 1"));
    std::this_thread::sleep_for(300ms);
  };
  Tool(display + "xdotool windowfocus --sync " + wid);
  click(56, 1240);
  click(205, 362);
  EXPECT_TRUE(Tool(display + "xdotool type --delay 50 3"));
  std::this_thread::sleep_for(300ms);
  click(335, 362);
  std::this_thread::sleep_for(1s);

  const int status = child.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not close cleanly";

  ASSERT_TRUE(eng::Store::Open(data));
  EXPECT_EQ(eng::Store::GetInt("usr_level"), 3) << "the jump to level 3 did not reach the store";
  eng::Store::Close();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mf
