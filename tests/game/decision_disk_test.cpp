// The frame that decides a level sends the end-of-level reports, and the level-up that follows
// saves the player's progress: none of it may make the frame wait on the disk. Level 1 of the
// real game is played headless through its winning pull while every sync and every SQLite
// commit of the process is counted by thread.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "app/autoplay.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "game/game_manager.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/disk_probe.h"

namespace mf::test {
namespace {

// Keeps the syncs and commits of the frame that decided the level: from its first phase to the
// first phase of the frame after it, so whatever the decision frame does at its end counts.
class DecisionWatch : public eng::EngineSystem {
 public:
  void InputPhase() override {
    if (decidedLastFrame_ && !seen) {
      seen = true;
      decision = DiskProbe::Since(frameStart_);
    }
    frameStart_ = DiskProbe::Now();
  }
  void EndOfFrame() override {
    GameManager* gm = GameManager::Inst();
    decidedLastFrame_ = gm && gm->state() != GameManager::eState::None;
  }
  bool seen = false;
  DiskProbe::Counts decision;

 private:
  bool decidedLastFrame_ = false;
  DiskProbe::Counts frameStart_;
};

class DecisionDiskTest : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    DiskProbe::Install();
    // Reopened so that the store's own connection carries the commit hook too.
    eng::Store::Close();
    ASSERT_TRUE(eng::Store::Open(dataDir));
  }
};

TEST_F(DecisionDiskTest, ProbeSeesACommitMadeOnTheMainThread) {
  // Without this, a zero below could mean a probe that counts nothing.
  const DiskProbe::Counts before = DiskProbe::Now();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((std::filesystem::path(dataDir) / "probe.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA synchronous=FULL; CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const DiskProbe::Counts made = DiskProbe::Since(before);
  EXPECT_GE(made.mainCommits, 2);
  EXPECT_GE(made.mainSyncs, 2);
  EXPECT_EQ(made.otherCommits, 0);
}

TEST_F(DecisionDiskTest, DecidingALevelAndLevellingUpLeaveTheDiskToTheWriter) {
  DecisionWatch& watch = eng::Engine::Get().System<DecisionWatch>();
  const DiskProbe::Counts start = DiskProbe::Now();
  ASSERT_NO_FATAL_FAILURE(ClearLevelOne());
  // The clear screen opens a second later; leaving it levels up, which saves.
  Frames(70);
  ASSERT_TRUE(watch.seen);
  EXPECT_EQ(watch.decision.mainSyncs, 0);
  EXPECT_EQ(watch.decision.mainCommits, 0);
  GameManager::Inst()->OnLevelup(true);
  Frames(2);
  const DiskProbe::Counts played = DiskProbe::Since(start);
  EXPECT_EQ(played.mainSyncs, 0) << "a sync on the main thread while the level was played";
  EXPECT_EQ(played.mainCommits, 0) << "a commit on the main thread while the level was played";

  // The writer put it all on disk: the reports of the decision and the new level number.
  ASSERT_TRUE(eng::Store::WaitForWrites());
  std::vector<std::string> names;
  for (auto& e : eng::sdk::EventLog::ReadAll(dataDir)) names.push_back(e.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "LevelPorogress"), names.end());
  const DiskProbe::Counts written = DiskProbe::Since(start);
  EXPECT_GT(written.otherCommits, 0);
  EXPECT_GT(written.otherSyncs, 0);
  EXPECT_EQ(written.mainCommits, 0);
  const int level = UserManager::Inst()->Level();
  EXPECT_EQ(level, 2);
  eng::Engine::Reset();
  eng::Store::Close();
  ASSERT_TRUE(eng::Store::Open(dataDir));
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), level);
}

}  // namespace
}  // namespace mf::test
