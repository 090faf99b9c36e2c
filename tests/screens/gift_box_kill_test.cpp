// A gift won from the box is one save: the reward, its counters and the next gift reach the
// disk together. The real game, headless, has the full gift box up; a forked copy of it
// opens the gift and goes on to the next level, and is killed (SIGKILL, as a phone ends a
// background app) at one moment of its saves: as a save is handed to the disk writer (with
// every earlier save on disk, so the kill falls between two saves), or at a step of the
// writer (batch taken, transaction begun, each key written, commit asked, commit done).
// Whatever the moment, the store on disk agrees with itself: the rewards in table order, the
// counters counting them, and the current gift the first one not won.
//
// The run covers every moment of the first gift; MF_GIFT_KILL_GIFTS=N runs it for the first
// N gifts of the table (scripts/gift-kill-run.sh runs the whole table and prints the counts).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/data_manager.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/core/format.h"
#include "engine/sdk/event_log.h"
#include "engine/store/disk_writer.h"
#include "engine/store/store.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/bowl.h"
#include "screens/gift_box.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

namespace fs = std::filesystem;
using eng::Store::SaveStep;

constexpr std::array<const char*, 6> kStepNames{"hand-over",   "taken",      "begun",
                                                "key written", "committing", "committed"};

// The forked game's kill: at the n-th moment of the kind `g_killKind`.
std::atomic<int> g_momentsLeft{0};
SaveStep g_killKind = SaveStep::HandOver;
int g_reportFd = -1;

void KillAtTheMoment(SaveStep step) {
  if (step != g_killKind || g_momentsLeft.fetch_sub(1) != 1) return;
  // A kill as a save is handed over comes after every earlier save reached the disk.
  if (step == SaveStep::HandOver) eng::DiskWriter::Drain();
  const char kind = static_cast<char>(step);
  if (write(g_reportFd, &kind, 1) != 1) _exit(9);
  raise(SIGKILL);
}

bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

// What the store holds against the game's rules: the n-th reward is the table's row n - 1,
// each counter counts its type, the current gift is the first not won. "" when all agree.
std::string Disagreement() {
  namespace S = eng::Store;
  const int count = S::GetInt("usr_myRewardCnt", 0);
  int balls = 0, sticks = 0;
  for (int n = 1; n <= count; ++n) {
    const GiftRewardData* row = DataManager::Inst()->GetGiftReward(n - 1);
    if (!row) return eng::Format("usr_myRewardCnt {0} is above the table", count);
    const std::string want = eng::Format("{0}-{1}-{2}", row->Index(), row->Type(), row->Reward_Index());
    const std::string key = eng::Format("usr_myReward_{0}", n);
    if (S::GetString(key, "(none)") != want)
      return eng::Format("{0} holds {1}, not {2}", key, S::GetString(key, "(none)"), want);
    balls += row->Type() == "Ball";
    sticks += row->Type() == "Stick";
  }
  if (S::HasKey(eng::Format("usr_myReward_{0}", count + 1))) return "an entry beyond usr_myRewardCnt";
  if (S::GetInt("usr_myBallCnt", 0) != balls)
    return eng::Format("usr_myBallCnt {0} with {1} ball rewards", S::GetInt("usr_myBallCnt", 0), balls);
  if (S::GetInt("usr_myStickCnt", 0) != sticks)
    return eng::Format("usr_myStickCnt {0} with {1} stick rewards", S::GetInt("usr_myStickCnt", 0), sticks);
  if (S::GetInt("usr_curGift", 0) != count)
    return eng::Format("usr_curGift {0} with {1} rewards won", S::GetInt("usr_curGift", 0), count);
  return "";
}

class GiftKill : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    snapshot = MakeTempDir("giftkill-snapshot");
    ASSERT_FALSE(snapshot.empty());
  }
  void TearDown() override {
    InGameTest::TearDown();
    std::error_code ec;
    fs::remove_all(snapshot, ec);
  }

  // The full gift box for the current gift, on a clear with the meter one short: of level 1
  // played, or of the level in play decided as cleared, as its bottles would report it.
  void OpenTheBox() {
    UserManager* user = UserManager::Inst();
    if (!user->isLoaded()) user->OnLoad();
    const GiftRewardData* gift = DataManager::Inst()->GetGiftReward(user->CurGift());
    ASSERT_NE(gift, nullptr);
    user->SetMyGiftPoint(std::max(0.0f, gift->GetPoint() - 1.0f));
    user->OnSave();
    GameManager* gm = GameManager::IsValid() ? GameManager::Inst() : nullptr;
    if (gm && gm->level()) {
      for (auto& bowl : gm->level()->bowlList) bowl->isFilled = true;
      gm->SetBallsMoved(1.0f);
      ASSERT_EQ(gm->state(), GameManager::eState::Clear);
    } else {
      ASSERT_NO_FATAL_FAILURE(ClearLevelOne());
    }
    ASSERT_TRUE(RunUntil([] { return Shown(GiftBoxFilled::Inst()); }, 3.0f)) << "the full meter opens the box";
    ASSERT_TRUE(eng::Store::WaitForWrites());
  }

  // The store files as they are now, to start every kill from (no connection is left open).
  void KeepTheStore() {
    eng::sdk::EventLog::Close();
    ASSERT_TRUE(eng::Store::Close());
    CopyStore(dataDir, snapshot);
  }
  void PutTheStoreBack() { CopyStore(snapshot, dataDir); }
  static void CopyStore(const std::string& from, const std::string& to) {
    for (auto& e : fs::directory_iterator(to))
      if (e.path().filename().string().rfind("player.db", 0) == 0) fs::remove(e.path());
    for (auto& e : fs::directory_iterator(from))
      if (e.path().filename().string().rfind("player.db", 0) == 0)
        fs::copy_file(e.path(), fs::path(to) / e.path().filename());
  }

  // A copy of the game opens the gift and goes on, killed at its `moment`-th save moment of
  // the kind. Answers the kind it was killed at, or -1 when the flow ended first.
  int OpenTheGiftKilledAt(int moment, SaveStep kind) {
    PutTheStoreBack();
    int fds[2];
    if (pipe(fds) != 0) return -2;
    const pid_t game = fork();
    if (game < 0) return -2;
    if (game == 0) {
      close(fds[0]);
      if (!eng::Store::Open(dataDir)) _exit(3);
      g_reportFd = fds[1];
      g_killKind = kind;
      g_momentsLeft = moment;
      eng::Store::SetSaveStepHook(KillAtTheMoment);
      if (!PlayThen({"gift", "next"}).ok) _exit(4);
      _exit(eng::Store::WaitForWrites() ? 0 : 5);
    }
    close(fds[1]);
    int status = 0;
    waitpid(game, &status, 0);
    char killedAt = -1;
    const bool killed = read(fds[0], &killedAt, 1) == 1;
    close(fds[0]);
    if (killed) return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? killedAt : -3;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? -1 : -4 - WEXITSTATUS(status);
  }

  // Kills the gift's flow at each moment of the kind in turn (the first, the second, ...)
  // until it runs to its end; each store left behind must agree. Counts the kills by kind.
  void KillAtEveryMoment(SaveStep kind, std::array<int, kStepNames.size()>& kills) {
    const int gift = UserManager::Inst()->CurGift();
    const char* name = kStepNames[static_cast<int>(kind)];
    for (int moment = 1;; ++moment) {
      const int killedAt = OpenTheGiftKilledAt(moment, kind);
      ASSERT_GE(killedAt, -1) << "gift " << gift << ", " << name << " " << moment << ": the game's copy failed";
      ASSERT_TRUE(eng::Store::Open(dataDir));
      const std::string wrong = Disagreement();
      const int won = eng::Store::GetInt("usr_myRewardCnt", 0);
      ASSERT_TRUE(eng::Store::Close());
      if (killedAt == -1) {
        EXPECT_EQ(wrong, "") << "gift " << gift << " at the flow's end";
        EXPECT_EQ(won, gift + 1) << "the flow ran to its end and won the gift";
        return;
      }
      ++kills[killedAt];
      EXPECT_EQ(wrong, "") << "gift " << gift << ", killed at " << name << " " << moment;
      ASSERT_LT(moment, 500) << "the flow never ends";
    }
  }
  void KillAtEveryMoment(std::array<int, kStepNames.size()>& kills) {
    for (size_t kind = 0; kind < kStepNames.size(); ++kind)
      ASSERT_NO_FATAL_FAILURE(KillAtEveryMoment(static_cast<SaveStep>(kind), kills));
  }

  // This process wins the gift itself and goes on, from the kept store.
  void WinTheGift() {
    PutTheStoreBack();
    ASSERT_TRUE(eng::Store::Open(dataDir));
    ThenResult t = PlayThen({"gift", "next"});
    ASSERT_TRUE(t.ok) << t.error;
    ASSERT_TRUE(eng::Store::WaitForWrites());
  }

  std::string snapshot;
};

TEST_F(GiftKill, KilledBetweenTheGiftsSavesTheStoreStillAgrees) {
  ASSERT_NO_FATAL_FAILURE(OpenTheBox());
  ASSERT_NO_FATAL_FAILURE(KeepTheStore());
  std::array<int, kStepNames.size()> kills{};
  ASSERT_NO_FATAL_FAILURE(KillAtEveryMoment(SaveStep::HandOver, kills));
  EXPECT_GE(kills[0], 2) << "the gift is one save, the next level another";
}

TEST_F(GiftKill, KilledAtEveryMomentOfTheSavesEveryStoreAgrees) {
  int gifts = 1;
  if (const char* n = std::getenv("MF_GIFT_KILL_GIFTS")) gifts = std::atoi(n);
  gifts = std::clamp(gifts, 1, DataManager::Inst()->GiftRewardCount());
  std::array<int, kStepNames.size()> kills{};
  for (int g = 0; g < gifts; ++g) {
    SCOPED_TRACE("gift " + std::to_string(g));
    ASSERT_NO_FATAL_FAILURE(OpenTheBox());
    ASSERT_EQ(UserManager::Inst()->CurGift(), g);
    ASSERT_NO_FATAL_FAILURE(KeepTheStore());
    ASSERT_NO_FATAL_FAILURE(KillAtEveryMoment(kills));
    ASSERT_NO_FATAL_FAILURE(WinTheGift());
  }
  int total = 0;
  std::string byKind;
  for (size_t i = 0; i < kills.size(); ++i) {
    total += kills[i];
    byKind += eng::Format("{0}{1} {2}", i ? ", " : "", kStepNames[i], kills[i]);
    EXPECT_GT(kills[i], 0) << "no kill at " << kStepNames[i];
  }
  std::printf("gift kill run: %d gifts, %d kills (%s), every store agreed: %s\n", gifts, total, byKind.c_str(),
              HasFailure() ? "no" : "yes");
}

}  // namespace
}  // namespace mf::test
