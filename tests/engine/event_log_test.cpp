// The analytics event log: each frame's events go to disk in one transaction on the writer
// thread, and events the disk refuses wait in memory until it takes them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/sdk/event_log.h"
#include "engine/store/disk_writer.h"
#include "tests/support/disk_probe.h"
#include "tests/support/store_fixture.h"

namespace mf::test {
namespace {

namespace Log = eng::sdk::EventLog;

class EventLogTest : public StoreTest {
 protected:
  EventLogTest() : StoreTest("events") {}
  void SetUp() override {
    StoreTest::SetUp();
    DiskProbe::Install();  // before the log's connection opens, so its commits are counted
  }
  static void Send(int n, const std::string& tag) {
    for (int i = 0; i < n; ++i) Log::Append("analytics", tag + std::to_string(i), {{"level", std::to_string(i)}});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : Log::ReadAll(dataDir)) out.push_back(e.name);
    return out;
  }
};

TEST_F(EventLogTest, EachFramesEventsAreOneTransaction) {
  Send(1, "open");  // opening the file commits its set-up
  Frames(1);
  eng::DiskWriter::Drain();
  const long long before = DiskProbe::CommitsTo("events.db");
  Send(5, "a");
  Frames(1);
  eng::DiskWriter::Drain();
  EXPECT_EQ(DiskProbe::CommitsTo("events.db") - before, 1);
  Send(2, "b");
  Frames(1);
  Send(3, "c");
  Frames(1);
  eng::DiskWriter::Drain();
  EXPECT_EQ(DiskProbe::CommitsTo("events.db") - before, 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"open0", "a0", "a1", "a2", "a3", "a4", "b0", "b1", "c0", "c1", "c2"}));
  EXPECT_TRUE(logLines.empty());
}

void SetFileSizeLimit(bool limited) {
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = limited ? 1024 : lim.rlim_max;
  setrlimit(RLIMIT_FSIZE, &lim);
}

int LinesWith(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (auto& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

// In a child, for the file-size limit. The log file exists already, so only its writes fail.
TEST_F(EventLogTest, EventsTheDiskRefusesWaitUntilItTakesThemOrAreReportedLost) {
  Send(1, "before");
  ASSERT_TRUE(Log::Close());
  eng::Store::Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ASSERT_TRUE(eng::Store::Open(dataDir));
    SetFileSizeLimit(true);
    Send(3, "full");
    Frames(1);
    eng::DiskWriter::Drain();
    EXPECT_EQ(LinesWith(logLines, "kept in memory"), 1);
    Send(1, "still");
    Frames(1);
    eng::DiskWriter::Drain();
    EXPECT_EQ(LinesWith(logLines, "kept in memory"), 1);  // said once
    SetFileSizeLimit(false);
    Send(1, "room");
    Frames(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"before0", "full0", "full1", "full2", "still0", "room0"}));
    EXPECT_TRUE(Log::Close());

    // Still no room at quit: one line, and Close says so.
    SetFileSizeLimit(true);
    Send(2, "lost");
    Frames(1);
    logLines.clear();
    EXPECT_FALSE(Log::Close());
    EXPECT_EQ(LinesWith(logLines, "2 events never reached"), 1) << (logLines.empty() ? "" : logLines[0]);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a check failed in the child (see above)";
}

}  // namespace
}  // namespace mf::test
