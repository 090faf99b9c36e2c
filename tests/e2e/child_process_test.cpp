// The owner of a test's child process stops and reaps it however the test ends, even a
// child that ignores the polite request to close.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/game_signals.h"

namespace mf::test {
namespace {

using namespace std::chrono_literals;

bool Gone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }  // reaped, not a zombie

// A shell that sets its SIGTERM trap and then says so by creating a file, which the test
// waits for: a signal sent before the trap is set would end the shell for the wrong reason.
class TrappingShell {
 public:
  explicit TrappingShell(const std::string& name)
      : ready_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove(ready_);
  }
  ~TrappingShell() { std::filesystem::remove(ready_); }
  // The shell script: `trap` first, then the file, then `rest`.
  std::string Script(const std::string& trap, const std::string& rest) const {
    return trap + "; : > '" + ready_.string() + "'; " + rest;
  }
  bool WaitReady(pid_t pid) const {
    const auto end = std::chrono::steady_clock::now() + kGameWait;
    while (!std::filesystem::exists(ready_)) {
      if (std::chrono::steady_clock::now() >= end || !ProcessRunning(pid)) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

 private:
  std::filesystem::path ready_;
};

TEST(ChildProcessTest, OwnerGoingAwayReapsAChildThatIgnoresSigterm) {
  TrappingShell shell("mf-child-ignores");
  pid_t pid = -1;
  {
    ChildProcess child(200ms);
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", shell.Script("trap '' TERM", "exec sleep 30")}, [] {}));
    pid = child.pid();
    ASSERT_TRUE(shell.WaitReady(pid));
    ASSERT_FALSE(Gone(pid));
  }  // as when an assertion returns early
  EXPECT_TRUE(Gone(pid));
}

TEST(ChildProcessTest, StopAnswersTheExitStatusOfAChildThatCloses) {
  TrappingShell shell("mf-child-closes");
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", shell.Script("trap 'exit 0' TERM", "while true; do sleep 0.05; done")},
                          [] {}));
  ASSERT_TRUE(shell.WaitReady(child.pid()));
  const int status = child.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(child.running());
}

}  // namespace
}  // namespace mf::test
