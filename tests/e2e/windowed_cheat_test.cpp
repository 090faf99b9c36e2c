// The real game in a real window with --cheats: it opens on the start-up screen, goes into
// level 1, and a tester opens the cheat panel, types a level number with the keyboard and
// presses Go, all through real X events (xdotool). The stored level after quitting shows the
// whole path worked: start-up, panel, text input, handler, player store.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/store/store.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Tool(const std::string& cmd) { return std::system((cmd + " > /dev/null 2>&1").c_str()) == 0; }

std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

TEST(WindowedCheatTest, ATesterJumpsToLevelThreeThroughThePanel) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (make test runs this under Xvfb)";
  if (!Tool("command -v xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";

  fs::path dir = fs::temp_directory_path() / ("mf-e2e-cheat-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string data = (dir / "data").string();
  pid_t game = fork();
  if (game == 0) {
    unsetenv("SDL_VIDEODRIVER");  // a real X11 window
    execl(MF_BINARY, MF_BINARY, "--window", "720x1280", "--data-dir", data.c_str(), "--cheats", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(game, 0);
  const std::string wid = Output("xdotool search --sync --all --onlyvisible --pid " + std::to_string(game) +
                                 " --name '^Marblefall$' 2>/dev/null | head -n 1");
  ASSERT_FALSE(wid.empty()) << "the game window did not appear";
  std::this_thread::sleep_for(3s);  // the start-up screen fills its bar, level 1 comes in

  // Screen points at 720x1280: the panel's DEV button, the level field and Go.
  auto click = [&](int x, int y) {
    EXPECT_TRUE(Tool("xdotool mousemove --window " + wid + " " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
    std::this_thread::sleep_for(300ms);
  };
  Tool("xdotool windowfocus --sync " + wid);
  click(48, 182);
  click(205, 322);
  EXPECT_TRUE(Tool("xdotool type --delay 50 3"));
  std::this_thread::sleep_for(300ms);
  click(335, 322);
  std::this_thread::sleep_for(1s);

  kill(game, SIGTERM);
  int status = 0;
  waitpid(game, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not close cleanly";

  ASSERT_TRUE(eng::Store::Open(data));
  EXPECT_EQ(eng::Store::GetInt("usr_level"), 3) << "the jump to level 3 did not reach the store";
  eng::Store::Close();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mf
