// Opening the player store and the event log on whatever the folder holds: a first start on
// a disk with no room, a read-only disk with an empty file or a leftover journal, something
// that is not a regular file in the file's place, and a file whose schema would run code of
// its own. Play always starts; only a file that is not the game's own is moved aside.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/user_manager.h"
#include "engine/sdk/event_log.h"
#include "engine/store/disk_writer.h"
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
namespace Log = eng::sdk::EventLog;

// Runs `body` in a forked child and waits for it to finish, up to a generous limit: a start-up
// that hangs (a FIFO, an endless view) fails the test instead of stalling the suite. True when
// the child finished with every check passed.
bool InChildWithin(int seconds, const std::function<void()>& body) {
  S::Close();  // no open connection may cross the fork
  Log::Close();
  int done[2];
  if (pipe(done) != 0) {
    ADD_FAILURE() << "no pipe: " << std::strerror(errno);
    return false;
  }
  pid_t child = fork();
  if (child == 0) {
    close(done[0]);
    body();
    const char failed = ::testing::Test::HasFailure() ? 1 : 0;
    (void)!write(done[1], &failed, 1);
    _exit(failed);
  }
  close(done[1]);
  pollfd end{done[0], POLLIN, 0};
  const int ready = child > 0 ? poll(&end, 1, seconds * 1000) : -1;  // the child's byte, or its end
  close(done[0]);
  if (child < 0) {
    ADD_FAILURE() << "no child: " << std::strerror(errno);
    return false;
  }
  if (ready <= 0) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (ready <= 0) {
    ADD_FAILURE() << "still not done after " << seconds << " s: it hangs";
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << (WIFEXITED(status) ? "a check failed in the child (see above)"
                                        : "the child was killed by signal " + std::to_string(WTERMSIG(status)));
    return false;
  }
  return true;
}

constexpr const char* kPrefs =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);";

class StoreOpen : public test::UserStoreTest {
 protected:
  // No store yet: a first start.
  void RemoveStore() {
    S::Close();
    for (const char* extra : {"", "-wal", "-shm"}) fs::remove(S::FilePath() + extra);
    logLines.clear();
  }
  std::string StoreFile() const { return (fs::path(dataDir) / "player.db").string(); }
};

TEST_F(StoreOpen, FirstStartOnAFullDiskPlaysFromLevelOneAndSavesOnceThereIsRoom) {
  RemoveStore();
  const bool played = InChildWithin(30, [&] {
    SetFileSizeLimit(1024);  // below one page: no page of a new file can be written
    ASSERT_TRUE(S::Open(dataDir)) << (logLines.empty() ? "" : logLines[0]);
    UserManager* um = UserManager::Inst();
    um->OnLoad();
    EXPECT_TRUE(um->isLoaded());
    EXPECT_EQ(um->Level(), 1);
    EXPECT_EQ(um->Gold(), 0);
    um->SetLevel(2);
    um->OnSave();
    EXPECT_FALSE(S::WaitForWrites());
    um->SetGold(40);
    um->OnSave();
    EXPECT_FALSE(S::WaitForWrites());
    EXPECT_EQ(LogCount("playing on"), 1) << (logLines.empty() ? "" : logLines[0]);
    EXPECT_EQ(LogCount("cannot read"), 0);
    EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);

    LiftFileSizeLimit();
    um->OnSave();  // a save point with nothing new retries what failed
    EXPECT_TRUE(S::WaitForWrites());
    eng::Engine::Reset();
    EXPECT_TRUE(S::Close());
  });
  if (!played) return;
  ASSERT_TRUE(S::Open(dataDir));
  EXPECT_EQ(S::GetInt("usr_level"), 2);
  EXPECT_EQ(S::GetInt("usr_gold"), 40);
  EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);
}

// A 256 KB tmpfs over the test's folder, remounted read-only, when this process may mount
// one (root); elsewhere the full-disk test above covers a disk that takes no write.
class ReadOnlyStore : public StoreOpen {
 protected:
  void SetUp() override {
    StoreOpen::SetUp();
    S::Close();
    if (mount("tmpfs", dataDir.c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "no tmpfs here (" << std::strerror(errno) << ")";
    mounted_ = true;
  }
  void TearDown() override {
    eng::Engine::Reset();
    Log::Close();
    S::Close();
    if (mounted_) umount2(dataDir.c_str(), MNT_DETACH);
    StoreOpen::TearDown();
  }
  void ReadOnly(bool on) {
    ASSERT_EQ(mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr), 0)
        << std::strerror(errno);
  }
  // Plays on a read-only disk: the values are `level`, a save fails with one line and the file
  // is left as it was.
  void PlaysOnReadOnly(int level, int gold) {
    ASSERT_TRUE(S::Open(dataDir)) << (logLines.empty() ? "" : logLines[0]);
    UserManager* um = UserManager::Inst();
    um->OnLoad();
    EXPECT_EQ(um->Level(), level);
    EXPECT_EQ(um->Gold(), gold);
    um->SetLevel(level + 1);
    um->OnSave();
    EXPECT_FALSE(S::WaitForWrites());
    EXPECT_EQ(LogCount("playing on"), 1) << (logLines.empty() ? "" : logLines[0]);
    EXPECT_EQ(LogCount("cannot read"), 0);
    EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);
    eng::Engine::Reset();
    EXPECT_FALSE(S::Close());  // the unsaved level is said at quit
  }
  bool mounted_ = false;
};

TEST_F(ReadOnlyStore, EmptyFileIsANewStore) {
  { std::ofstream(StoreFile(), std::ios::binary | std::ios::trunc); }
  ReadOnly(true);
  PlaysOnReadOnly(1, 0);
  ReadOnly(false);
  EXPECT_EQ(fs::file_size(StoreFile()), 0u);
}

TEST_F(ReadOnlyStore, LeftoverJournalWithoutItsIndexIsReadWithItsLastSaves) {
  // The game was killed after a save: the saved values are still in the journal (-wal).
  const bool saved = InChildWithin(30, [&] {
    ASSERT_TRUE(S::Open(dataDir));
    S::SetInt("usr_level", 8);
    S::SetInt("usr_gold", 120);
    S::Save();
    ASSERT_TRUE(S::WaitForWrites());
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  ASSERT_TRUE(saved);
  ASSERT_GT(fs::file_size(StoreFile() + "-wal"), 0u);
  ASSERT_TRUE(fs::remove(StoreFile() + "-shm"));
  const auto walSize = fs::file_size(StoreFile() + "-wal");
  ReadOnly(true);
  PlaysOnReadOnly(8, 120);
  ReadOnly(false);
  EXPECT_EQ(fs::file_size(StoreFile() + "-wal"), walSize);
  ASSERT_TRUE(S::Open(dataDir));  // with room to write, the journal is taken in as always
  EXPECT_EQ(S::GetInt("usr_level"), 8);
  EXPECT_EQ(S::GetInt("usr_gold"), 120);
}

// Something that is not a regular file where a file of the game's should be.
struct NotAFile {
  const char* name;
  const char* file;  // in the data folder
  std::function<void(const std::string& path)> make;
  const char* says;
};

const std::vector<NotAFile>& NotFiles() {
  static const std::vector<NotAFile> cases{
      {"FIFO as the store", "player.db", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       "is a FIFO, not a regular file"},
      {"FIFO as the store's journal", "player.db-wal",
       [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a FIFO, not a regular file"},
      {"folder as the store", "player.db", [](const std::string& p) { ASSERT_TRUE(fs::create_directory(p)); },
       "is a folder, not a regular file"},
      {"link to a device as the store", "player.db",
       [](const std::string& p) { fs::create_symlink("/dev/null", p); }, "is a device, not a regular file"},
  };
  return cases;
}

TEST_F(StoreOpen, NotARegularFileIsOneLineAndPlayGoesOnInMemory) {
  for (const NotAFile& c : NotFiles()) {
    SCOPED_TRACE(c.name);
    RemoveStore();
    const std::string path = (fs::path(dataDir) / c.file).string();
    c.make(path);
    const fs::file_type type = fs::symlink_status(path).type();
    const bool played = InChildWithin(30, [&] {
      ASSERT_TRUE(S::Open(dataDir));
      ASSERT_EQ(logLines.size(), 1u);
      EXPECT_NE(logLines[0].find(path + " " + c.says), std::string::npos) << logLines[0];
      EXPECT_NE(logLines[0].find("playing on"), std::string::npos) << logLines[0];
      UserManager* um = UserManager::Inst();
      um->OnLoad();
      EXPECT_EQ(um->Level(), 1);
      um->SetLevel(4);
      um->OnSave();
      EXPECT_FALSE(S::WaitForWrites());
      EXPECT_EQ(logLines.size(), 1u);  // said once
      EXPECT_EQ(fs::symlink_status(path).type(), type);  // left as it was
      EXPECT_EQ(KeptCopies(dataDir, "player.db"), 0);

      fs::remove(path);  // gone: the next save point writes the store
      um->OnSave();
      EXPECT_TRUE(S::WaitForWrites());
      eng::Engine::Reset();
      EXPECT_TRUE(S::Close());
    });
    if (!played) continue;  // the thing may still be there
    ASSERT_TRUE(S::Open(dataDir));
    EXPECT_EQ(S::GetInt("usr_level"), 4);
  }
}

TEST_F(StoreOpen, FifoAsTheEventLogIsOneLineAndEventsWaitInMemory) {
  const std::string path = Log::FilePath(dataDir);
  Log::Close();
  for (const char* extra : {"", "-wal", "-shm"}) fs::remove(path + extra);
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  InChildWithin(30, [&] {
    ASSERT_TRUE(S::Open(dataDir));
    logLines.clear();
    Log::Append("analytics", "level_start", {{"level", "1"}});
    Frames(1);
    eng::DiskWriter::Drain();
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(path + " is a FIFO, not a regular file"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("kept in memory"), std::string::npos) << logLines[0];
    EXPECT_TRUE(Log::ReadAll(dataDir).empty());  // reading it does not wait either
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_TRUE(fs::is_fifo(path));

    fs::remove(path);
    Log::Append("analytics", "level_end", {{"level", "1"}});
    Frames(1);
    auto events = Log::ReadAll(dataDir);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[1].name, "level_end");
    EXPECT_TRUE(Log::Close());
  });
}

// Stores whose own schema would run code, refuse saves, or hold something the game never
// makes: each is moved aside (never over an earlier copy) and play starts fresh.
struct NotOurs {
  const char* name;
  std::string sql;
  const char* says;
};

TEST_F(StoreOpen, StoreWithASchemaOfItsOwnIsMovedAsideAndPlayStartsFresh) {
  const std::string saved = "INSERT INTO prefs VALUES('usr_level', 0, 30, NULL, NULL), ('usr_gold', 0, 900, NULL, NULL);";
  const std::vector<NotOurs> cases{
      {"trigger that rewrites every save",
       kPrefs + saved +
           "CREATE TRIGGER keep_coins AFTER UPDATE ON prefs BEGIN"
           " UPDATE prefs SET ival = 900 WHERE key = 'usr_gold'; END;",
       "the file holds the trigger keep_coins on prefs"},
      {"trigger that refuses every save",
       kPrefs + saved + "CREATE TRIGGER no_saves BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
       "the file holds the trigger no_saves on prefs"},
      {"view in place of the table",
       "CREATE VIEW prefs(key, kind, ival, fval, sval) AS SELECT 'usr_level', 0, 30, NULL, NULL;",
       "prefs is a view, not a plain table"},
      {"endless view in place of the table",
       "CREATE VIEW prefs(key, kind, ival, fval, sval) AS WITH RECURSIVE n(i) AS"
       " (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT 'usr_k' || i, 0, i, NULL, NULL FROM n WHERE i < 0;",
       "prefs is a view, not a plain table"},
      {"virtual table in place of the table", "CREATE VIRTUAL TABLE prefs USING fts5(key, kind, ival, fval, sval);",
       "prefs is a virtual table, not a plain table"},
      {"constraint that refuses every save",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT,"
       " CHECK (kind < 0));",
       "the prefs table is not made as the game makes it: CREATE TABLE prefs("},
      {"another program's table and no prefs", "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('hi');",
       "the file holds the table notes, which the game never makes"},
  };
  for (const NotOurs& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveStore();
    RunSql(StoreFile(), c.sql.c_str());
    const auto size = fs::file_size(StoreFile());
    const int kept = KeptCopies(dataDir, "player.db");
    const bool played = InChildWithin(30, [&] {
      ASSERT_TRUE(S::Open(dataDir));
      ASSERT_EQ(logLines.size(), 1u);
      EXPECT_NE(logLines[0].find(c.says), std::string::npos) << logLines[0];
      EXPECT_NE(logLines[0].find("moved it to " + StoreFile() + ".broken-"), std::string::npos) << logLines[0];
      UserManager* um = UserManager::Inst();
      um->OnLoad();
      EXPECT_EQ(um->Level(), 1);  // a fresh store
      EXPECT_EQ(um->Gold(), 0);
      um->SetLevel(3);
      um->SetGold(25);
      um->OnSave();
      EXPECT_TRUE(S::WaitForWrites());
      eng::Engine::Reset();
      EXPECT_TRUE(S::Close());
    });
    if (!played) continue;  // the file may still hang whoever opens it
    EXPECT_EQ(KeptCopies(dataDir, "player.db"), kept + 1);  // earlier copies are all still there
    bool keptAsItWas = false;
    for (auto& entry : fs::directory_iterator(dataDir)) {
      const std::string f = entry.path().filename().string();
      keptAsItWas |= f.rfind("player.db.broken-", 0) == 0 && fs::file_size(entry.path()) == size;
    }
    EXPECT_TRUE(keptAsItWas);
    logLines.clear();
    ASSERT_TRUE(S::Open(dataDir));
    EXPECT_TRUE(logLines.empty()) << logLines[0];
    EXPECT_EQ(S::GetInt("usr_level"), 3);  // saved as the game said, nothing rewritten
    EXPECT_EQ(S::GetInt("usr_gold"), 25);
  }
}

}  // namespace
}  // namespace mf
