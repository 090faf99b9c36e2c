// The owner of a test's child process stops and reaps it however the test ends, even a
// child that ignores the polite request to close.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "tests/support/child_process.h"

namespace mf::test {
namespace {

using namespace std::chrono_literals;

bool Gone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }  // reaped, not a zombie

TEST(ChildProcessTest, OwnerGoingAwayReapsAChildThatIgnoresSigterm) {
  pid_t pid = -1;
  {
    ChildProcess child(200ms);
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "trap '' TERM; exec sleep 30"}, [] {}));
    pid = child.pid();
    std::this_thread::sleep_for(100ms);  // the trap is set
    ASSERT_FALSE(Gone(pid));
  }  // as when an assertion returns early
  EXPECT_TRUE(Gone(pid));
}

TEST(ChildProcessTest, StopAnswersTheExitStatusOfAChildThatCloses) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "trap 'exit 0' TERM; while true; do sleep 0.05; done"}, [] {}));
  std::this_thread::sleep_for(100ms);
  const int status = child.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(child.running());
}

}  // namespace
}  // namespace mf::test
