// Store faults on real files: a full disk (a file-size limit, a small tmpfs), a read-only
// disk, another program's lock, and files that are not a store. Only a broken file is moved
// aside; every other fault keeps the player's file and progress.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/user_manager.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "tests/data/user_fixture.h"
#include "tests/support/store_file_helpers.h"

namespace mf {
namespace {

using test::KeptCopies;
using test::LiftFileSizeLimit;
using test::RunSql;
using test::SetFileSizeLimit;

namespace fs = std::filesystem;
namespace S = eng::Store;

// Runs `body` in a forked child (for process-wide settings such as a file-size limit) and
// expects it to end normally with every check passed; a signal (SIGXFSZ) fails the test.
void InChild(const std::function<void()>& body) {
  S::Close();  // no open connection may cross the fork
  eng::sdk::EventLog::Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a check failed in the child (see above)";
}

class StoreFaults : public test::UserStoreTest {
 protected:
  // A player at level 8 with 120 coins, saved and closed.
  void SavePlayer() {
    UserManager* um = UserManager::Inst();
    um->OnLoad();
    um->SetLevel(8);
    um->SetGold(120);
    um->OnSave();
    eng::Engine::Reset();
    ASSERT_TRUE(S::Close());
    logLines.clear();
  }
  // Plays on a disk that `fill` leaves without room, then saves again after `makeRoom`.
  void PlayThroughFullDisk(const std::function<void()>& fill, const std::function<void()>& makeRoom) {
    fill();
    ASSERT_TRUE(S::Open(dataDir));
    UserManager* um = UserManager::Inst();
    um->OnLoad();
    EXPECT_EQ(um->Level(), 8);
    EXPECT_EQ(um->Gold(), 120);

    um->SetGold(150);
    um->OnSave();
    EXPECT_FALSE(S::WaitForWrites());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(S::FilePath()), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("playing on"), std::string::npos) << logLines[0];
    um->SetLevel(9);  // play goes on; the next save point fails without another line
    um->OnSave();
    EXPECT_FALSE(S::WaitForWrites());
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(um->Gold(), 150);
    EXPECT_TRUE(fs::exists(S::FilePath()));
    EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);

    makeRoom();
    um->OnSave();  // a save point with nothing new retries what failed
    EXPECT_TRUE(S::WaitForWrites());
    eng::Engine::Reset();
    EXPECT_TRUE(S::Close());
  }
  void ExpectSavedAfterRoom() {
    ASSERT_TRUE(S::Open(dataDir));
    EXPECT_EQ(S::GetInt("usr_level"), 9);
    EXPECT_EQ(S::GetInt("usr_gold"), 120 + 30);
    EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);
  }
};

TEST_F(StoreFaults, FileSizeLimitIsAFullDiskNotAKill) {
  SavePlayer();
  // Below one page: reading still works, every write of a page fails with SIGXFSZ/EFBIG.
  InChild([&] { PlayThroughFullDisk([] { SetFileSizeLimit(1024); }, [] { LiftFileSizeLimit(); }); });
  ExpectSavedAfterRoom();
}

// A 256 KB tmpfs over the test's folder, when this process may mount one (root).
class TmpfsStore : public StoreFaults {
 protected:
  void SetUp() override {
    StoreFaults::SetUp();
    S::Close();
    if (mount("tmpfs", dataDir.c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "no tmpfs here (" << std::strerror(errno) << "); the file-size limit test covers a full disk";
    mounted_ = true;
    ASSERT_TRUE(S::Open(dataDir));
  }
  void TearDown() override {
    eng::Engine::Reset();
    eng::sdk::EventLog::Close();
    S::Close();
    if (mounted_) umount2(dataDir.c_str(), MNT_DETACH);
    StoreFaults::TearDown();
  }
  // Takes every free byte of the tmpfs.
  void Fill() {
    int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<char> block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  }
  std::string Filler() const { return (fs::path(dataDir) / "filler").string(); }
  bool mounted_ = false;
};

TEST_F(TmpfsStore, FullDiskKeepsTheStoreAndALaterSaveSucceeds) {
  SavePlayer();
  PlayThroughFullDisk([&] { Fill(); }, [&] { fs::remove(Filler()); });
  ExpectSavedAfterRoom();
}

TEST_F(TmpfsStore, ReadOnlyDiskPlaysOnAndReportsTheUnsavedChangesAtQuit) {
  SavePlayer();
  ASSERT_EQ(mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  ASSERT_TRUE(S::Open(dataDir)) << (logLines.empty() ? "" : logLines[0]);
  UserManager* um = UserManager::Inst();
  um->OnLoad();
  EXPECT_EQ(um->Level(), 8);
  um->SetLevel(9);
  um->OnSave();
  EXPECT_FALSE(S::WaitForWrites());
  logLines.clear();
  EXPECT_FALSE(S::Close());
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("never reached"), std::string::npos) << logLines[0];
  ASSERT_EQ(mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT, nullptr), 0) << std::strerror(errno);
  ASSERT_TRUE(S::Open(dataDir));
  EXPECT_EQ(S::GetInt("usr_level"), 8);  // the file itself is as it was
}

TEST_F(TmpfsStore, BrokenFileThatCannotBeMovedIsSaidSoAndLeftAlone) {
  S::Close();
  {
    std::ofstream out(S::FilePath(), std::ios::binary | std::ios::trunc);
    out << std::string(4096, 'z');
  }
  ASSERT_EQ(mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  logLines.clear();
  ASSERT_TRUE(S::Open(dataDir));
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("could not be moved aside"), std::string::npos) << logLines[0];
  EXPECT_EQ(logLines[0].find("moved it"), std::string::npos) << logLines[0];
  S::SetInt("usr_level", 2);
  S::Save();
  EXPECT_FALSE(S::WaitForWrites());
  EXPECT_EQ(logLines.size(), 1u);  // the failing saves were said already
  EXPECT_FALSE(S::Close());
  ASSERT_EQ(mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT, nullptr), 0) << std::strerror(errno);
  EXPECT_EQ(fs::file_size(S::FilePath()), 4096u);
  EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);
}

// Another program: waits for a byte on `go` (when given), runs `sql` inside a transaction,
// says so on `ready`, keeps the lock for `seconds` (or, when `release` is given, until a byte
// comes on it), then commits.
[[noreturn]] void HoldLock(const std::string& file, const char* sql, int seconds, int go, int ready, int release = -1) {
  char byte = 0;
  if (go >= 0 && read(go, &byte, 1) != 1) _exit(3);
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(4);
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) _exit(5);
  if (write(ready, "x", 1) != 1) _exit(6);
  if (release >= 0) {
    if (read(release, &byte, 1) != 1) _exit(8);
  } else {
    sleep(seconds);
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(7);
  sqlite3_close(db);
  _exit(0);
}

TEST_F(StoreFaults, StoreLockedByAnotherProgramOpensWithoutLoss) {
  SavePlayer();
  eng::sdk::EventLog::Close();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    HoldLock(S::FilePath(),
             "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
             " INSERT OR REPLACE INTO prefs VALUES('usr_other', 0, 1, NULL, NULL)",
             3, -1, ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_TRUE(S::Open(dataDir)) << (logLines.empty() ? "" : logLines[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(S::GetInt("usr_level"), 8);
  EXPECT_EQ(S::GetInt("usr_gold"), 120);
  EXPECT_EQ(S::GetInt("usr_other"), 1);  // what the other program wrote is there too
  EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);
  EXPECT_TRUE(logLines.empty()) << logLines[0];
  close(ready[0]);
  close(ready[1]);
}

TEST_F(StoreFaults, StoreLockedPastTheTimeoutIsOneLineAndLeftAlone) {
  SavePlayer();
  eng::sdk::EventLog::Close();
  const auto size = fs::file_size(S::FilePath());
  // The same wait as in the game, only shorter: the lock outlasts it all the same.
  S::SetLockWait(1000);
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    HoldLock(S::FilePath(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM prefs WHERE key = 'none'", 0,
             -1, ready[1], release[0]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(S::Open(dataDir));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1000));  // it did wait for the other program first
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("locked by another program"), std::string::npos) << logLines[0];
  ASSERT_EQ(write(release[1], "x", 1), 1);  // the other program finishes
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  S::SetLockWait(S::kDefaultLockWaitMs);
  EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);
  EXPECT_EQ(fs::file_size(S::FilePath()), size);
  ASSERT_TRUE(S::Open(dataDir));  // once the other program is done, the progress is all there
  EXPECT_EQ(S::GetInt("usr_level"), 8);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(StoreFaults, SaveWhileAnotherProgramWritesWaitsForItsTurn) {
  SavePlayer();
  int go[2], ready[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(ready), 0);
  // Forked before the store opens here, so no connection of this process crosses the fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) HoldLock(S::FilePath(), "BEGIN IMMEDIATE", 2, go[0], ready[1]);
  ASSERT_TRUE(S::Open(dataDir));
  ASSERT_EQ(write(go[1], "x", 1), 1);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  S::SetInt("usr_level", 12);
  S::Save();
  EXPECT_TRUE(S::WaitForWrites());
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(logLines.empty()) << logLines[0];
  ASSERT_TRUE(S::Close());
  ASSERT_TRUE(S::Open(dataDir));
  EXPECT_EQ(S::GetInt("usr_level"), 12);
  for (int fd : {go[0], go[1], ready[0], ready[1]}) close(fd);
}

// Files that are not a usable store, each moved aside with the reason in the line.
struct Unreadable {
  const char* name;
  std::function<void(const std::string& file)> make;
  const char* says;
};

TEST_F(StoreFaults, UnreadableFilesAreMovedAsideSayingWhy) {
  const std::vector<Unreadable> cases{
      {"garbage",
       [](const std::string& file) {
         std::ofstream out(file, std::ios::binary | std::ios::trunc);
         for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xff));
       },
       "not a database"},
      {"prefs of another shape",
       [](const std::string& file) { RunSql(file, "CREATE TABLE prefs(name TEXT, value TEXT)"); },
       "the prefs table has the columns (name, value), not (key, kind, ival, fval, sval)"},
      {"damaged page",
       [](const std::string& file) {
         RunSql(file,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                " INSERT INTO prefs SELECT 'usr_k' || i, 2, NULL, NULL, printf('%.80c', 'v') FROM n");
         std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(2 * 4096 + 8);  // inside the third page: a b-tree page of the table
         for (int i = 0; i < 64; ++i) io.put(static_cast<char>(0xA5));
       },
       "integrity check: "},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    S::Close();
    const std::string file = S::FilePath();
    for (const char* extra : {"", "-wal", "-shm"}) fs::remove(file + extra);
    c.make(file);
    const auto size = fs::file_size(file);
    const int keptBefore = KeptCopies(dataDir, "player.db");
    logLines.clear();
    ASSERT_TRUE(S::Open(dataDir));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(c.says), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(file + ".broken-"), std::string::npos) << logLines[0];
    EXPECT_EQ(KeptCopies(dataDir, "player.db"), keptBefore + 1);
    std::string kept;
    for (auto& entry : fs::directory_iterator(dataDir))
      if (logLines[0].find(entry.path().string() + " and started") != std::string::npos) kept = entry.path().string();
    ASSERT_FALSE(kept.empty()) << logLines[0];
    EXPECT_EQ(fs::file_size(kept), size);  // kept as it was, for inspection
    S::SetInt("usr_level", 3);             // the fresh store takes writes
    S::Save();
    ASSERT_TRUE(S::Close());
    ASSERT_TRUE(S::Open(dataDir));
    EXPECT_EQ(S::GetInt("usr_level"), 3);
  }
}

TEST_F(StoreFaults, UnreadableEventLogTwiceLeavesTwoKeptCopies) {
  const std::string file = eng::sdk::EventLog::FilePath(dataDir);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    eng::sdk::EventLog::Close();
    for (const char* extra : {"", "-wal", "-shm"}) fs::remove(file + extra);
    {
      std::ofstream out(file, std::ios::binary);
      out << std::string(4096, static_cast<char>('a' + round));
    }
    logLines.clear();
    eng::sdk::EventLog::Append("analytics", "after_" + std::to_string(round), {});
    auto events = eng::sdk::EventLog::ReadAll(dataDir);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "after_" + std::to_string(round));
    EXPECT_EQ(KeptCopies(dataDir, "events.db"), round);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("moved it to"), std::string::npos) << logLines[0];
  }
}

// The real game, run with a file-size limit, so the level it stores can never be saved.
struct GameRun {
  int status = -1;
  std::string output;
};
GameRun RunGameWithFileSizeLimit(const std::vector<std::string>& args, rlim_t limit) {
  GameRun r;
  int out[2];
  if (pipe(out) != 0) return r;
  pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    signal(SIGXFSZ, SIG_DFL);  // the game must deal with it itself (an ignored signal survives exec)
    SetFileSizeLimit(limit);
    std::vector<char*> argv{const_cast<char*>(MF_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(MF_BINARY, argv.data());
    _exit(127);
  }
  close(out[1]);
  std::array<char, 4096> buf;
  ssize_t n;
  while ((n = read(out[0], buf.data(), buf.size())) > 0) r.output.append(buf.data(), static_cast<size_t>(n));
  close(out[0]);
  int st = 0;
  waitpid(child, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

int LinesWith(const std::string& text, const std::string& part) {
  int n = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    n += text.substr(start, end - start).find(part) != std::string::npos;
    start = end + 1;
  }
  return n;
}

TEST_F(StoreFaults, ChangesUnsavedAtQuitAreOneLineAndAFailedRun) {
  SavePlayer();
  eng::sdk::EventLog::Close();
  GameRun r = RunGameWithFileSizeLimit({"--headless", "--frames", "30", "--level", "5", "--data-dir", dataDir}, 1024);
  EXPECT_EQ(r.status, 1) << r.output;
  const std::string file = S::FilePath();
  EXPECT_EQ(LinesWith(r.output, "unreadable"), 0) << r.output;
  EXPECT_EQ(LinesWith(r.output, "saving to " + file + " failed"), 1) << r.output;
  EXPECT_EQ(LinesWith(r.output, "never reached " + file), 1) << r.output;
  ASSERT_TRUE(S::Open(dataDir));
  EXPECT_EQ(S::GetInt("usr_level"), 8);  // the file is as the last good save left it
  EXPECT_EQ(S::GetInt("usr_gold"), 120);
  EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);
}

}  // namespace
}  // namespace mf
