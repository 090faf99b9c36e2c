// A clear is kept the moment it is decided. The real game clears level 3 in a child process
// that the system then kills (SIGKILL, as a phone ends a background app) at a moment the
// child reports: the clear screen counting, the gift box up, the ad after continue, and
// later ones. The game is then started again, twice, through its start-up screen: the player
// is on the next level with the clear's coins and gift point paid exactly once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "data/data_manager.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "engine/ui/selectable.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/ad_gateway.h"
#include "screens/gift_box.h"
#include "screens/hud_level.h"
#include "screens/ui_level_clear.h"
#include "tests/game/in_game_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/ui_tap.h"

namespace mf::test {
namespace {

bool Shown(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }

bool RunFor(const std::function<bool()>& done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
    if (done()) return true;
    eng::Engine::Get().Frame(1.0f / 60.0f);
  }
  return done();
}

std::string CoinLabel() {
  UILevelClear* clear = UILevelClear::Inst();
  eng::GameObject* coin = Shown(clear) ? clear->gameObject().FindChild("Panel/GetCoin") : nullptr;
  auto* text = coin ? coin->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
  return text ? text->text : "";
}

// The moments the child is killed at, reached from the frame that cleared the level.
bool ClearScreenCounting(int coins) {
  return RunFor(
      [coins] {
        const std::string label = CoinLabel();
        return !label.empty() && label[0] == '+' && label != "+" + std::to_string(coins);
      },
      3.0f);
}

bool GiftBoxShowing(int) { return RunFor([] { return Shown(GiftBoxFilled::Inst()); }, 3.0f); }

bool InterstitialAfterContinue(int) {
  auto continueButton = [] {
    UILevelClear* clear = UILevelClear::Inst();
    if (!Shown(clear) || clear->goButtons.size() < 3 || !clear->goButtons[2]) return (eng::ui::Button*)nullptr;
    return clear->goButtons[2]->GetComponent<eng::ui::Button>();
  };
  if (!RunFor([&] { return eng::ui::System().Pressable(continueButton()); }, 10.0f)) return false;
  TapCentre(&continueButton()->gameObject());
  return RunFor([] { return ads::Showing(); }, 2.0f);
}

bool NextLevelAfterContinue(int) {
  return PlayThen({"next"}).ok && GameManager::Inst()->state() == GameManager::eState::None;
}

bool OpenedGiftAfterTheVideo(int) { return PlayThen({"gift"}).ok && Shown(GiftBoxOpen::Inst()); }

bool ClearScreenAfterDoubling(int) {
  return PlayThen({"double"}).ok && RunFor([] { return Shown(UILevelClear::Inst()) && !ads::Showing(); }, 2.0f);
}

struct KillCase {
  const char* name;
  bool fillsTheMeter;    // the clear fills the gift meter: the gift box, no coins
  bool (*reach)(int coins);
  int coinsPaid;         // in clears' coins: 0 (a filling clear), 1, or 2 (doubled and moved on)
  bool giftWon;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class ClearKept : public InGameTest, public ::testing::WithParamInterface<KillCase> {
 protected:
  // The child: plays level 3 to its clear, runs on to the moment, makes sure what the game
  // handed to the disk writer is on disk, reports the clear's coins and waits to be killed.
  static int Child(const std::string& dataDir, const KillCase& c, int report) {
    if (!eng::Store::Open(dataDir)) return 3;
    AutoplayRequest req;
    req.level = 3;
    req.pulls = {2, 1};  // the ramp first, then the gate
    AutoplayResult r = PlayLevel(req);
    Level* level = GameManager::Inst()->level();
    if (!r.ran || r.outcome != "Clear" || !level) return 4;
    const int coins = level->clearCoin;  // the level's own data
    if (!c.reach(coins)) return 5;
    if (!eng::Store::WaitForWrites()) return 6;
    if (write(report, &coins, sizeof coins) != static_cast<ssize_t>(sizeof coins)) return 7;
    for (;;) pause();
  }

  // A start of the game through its start-up screen, up to the first playable frame.
  void StartGame() {
    eng::Engine::Reset();
    eng::sdk::EventLog::Close();
    eng::Store::Close();
    ASSERT_TRUE(eng::Store::Open(dataDir));
    ASSERT_TRUE(eng::Engine::Get().LoadScene("StartUp"));
    ASSERT_TRUE(RunUntil(
        [] {
          return eng::Engine::Get().activeScene().name() == "InGame" && GameManager::IsValid() &&
                 GameManager::Inst()->level();
        },
        20.0f));
    Frames(2);
  }

  void ExpectKeptOnce(const KillCase& c, int coins, float pointsBefore, float giftCost) {
    UserManager* user = UserManager::Inst();
    EXPECT_EQ(user->Level(), 4);
    EXPECT_EQ(HudLevel::Inst()->singleLv->text, "4");
    EXPECT_EQ(user->Gold(), c.coinsPaid * coins);
    const float points = c.giftWon ? 0.0f : pointsBefore + 1.0f;
    EXPECT_FLOAT_EQ(user->MyGiftPoint(), points);
    EXPECT_EQ(user->MyRewardCnt(), c.giftWon ? 1 : 0);
    EXPECT_EQ(user->CurGift(), c.giftWon ? 1 : 0);
    EXPECT_FALSE(user->pendingClear());
    EXPECT_FALSE(eng::Store::HasKey("usr_clearLevel"));
    // A meter left full opens the box with the next clear, as it would have now.
    if (c.fillsTheMeter && !c.giftWon) {
      EXPECT_GE(points / giftCost, 1.0f);
    }
  }
};

TEST_P(ClearKept, KilledAtTheMomentTheNextStartPaysTheClearOnce) {
  const KillCase& c = GetParam();
  float giftCost = 0.0f, pointsBefore = 0.0f;
  {
    const GiftRewardData* gift = DataManager::Inst()->GetGiftReward(0);
    ASSERT_NE(gift, nullptr);
    giftCost = gift->GetPoint();
    pointsBefore = c.fillsTheMeter ? giftCost - 1.0f : 0.0f;
  }
  eng::Store::SetFloat("usr_GiftPoint", pointsBefore);
  eng::Store::Save();
  eng::Engine::Reset();
  eng::sdk::EventLog::Close();
  eng::Store::Close();  // no open connection may cross the fork

  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  ChildProcess game;
  const std::string dir = dataDir;
  ASSERT_TRUE(game.Fork([&] {
    close(pipeFd[0]);
    return Child(dir, c, pipeFd[1]);
  }));
  close(pipeFd[1]);
  int coins = -1;
  const ssize_t got = read(pipeFd[0], &coins, sizeof coins);  // the child's signal: it is there
  close(pipeFd[0]);
  if (got != static_cast<ssize_t>(sizeof coins)) {
    const int status = game.Stop();
    FAIL() << "the game never reached the moment (exit status " << WEXITSTATUS(status) << ")";
  }
  const int status = game.Kill();
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
  ASSERT_GT(coins, 0);

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    StartGame();
    ExpectKeptOnce(c, coins, pointsBefore, giftCost);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ClearKept,
    ::testing::Values(KillCase{"ClearScreenCounting", false, ClearScreenCounting, 1, false},
                      KillCase{"GiftBoxShowing", true, GiftBoxShowing, 0, false},
                      KillCase{"InterstitialAfterContinue", false, InterstitialAfterContinue, 1, false},
                      KillCase{"NextLevelAfterContinue", false, NextLevelAfterContinue, 1, false},
                      KillCase{"OpenedGiftAfterTheVideo", true, OpenedGiftAfterTheVideo, 0, true},
                      KillCase{"ClearScreenAfterDoublingPaysTheBaseCoins", false, ClearScreenAfterDoubling, 1, false}),
    [](const ::testing::TestParamInfo<KillCase>& i) { return std::string(i.param.name); });

// The record is handed to the disk writer in the frame of the decision, before any screen.
class ClearRecord : public InGameTest {
 protected:
  // Every singleton and the store go away; the store is read back from disk.
  void Restart() {
    eng::Engine::Reset();
    eng::sdk::EventLog::Close();
    eng::Store::Close();
    ASSERT_TRUE(eng::Store::Open(dataDir));
  }
};

TEST_F(ClearRecord, IsOnDiskBeforeItsScreenOpens) {
  AutoplayRequest req;
  req.level = 3;
  req.pulls = {2, 1};
  AutoplayResult r = PlayLevel(req);
  ASSERT_EQ(r.outcome, "Clear");
  const int coins = GameManager::Inst()->level()->clearCoin;
  ASSERT_FALSE(Shown(UILevelClear::Inst()));
  ASSERT_TRUE(eng::Store::WaitForWrites());

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(eng::Store::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto row = [db](const char* key, const char* column) {
    sqlite3_stmt* st = nullptr;
    double v = -1.0;
    const std::string sql = std::string("SELECT ") + column + " FROM prefs WHERE key = ?1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_double(st, 0);
    }
    sqlite3_finalize(st);
    return v;
  };
  EXPECT_EQ(row("usr_clearLevel", "ival"), 3.0);
  EXPECT_EQ(row("usr_clearCoin", "ival"), coins);
  EXPECT_EQ(row("usr_clearGiftPoint", "fval"), 1.0);
  EXPECT_EQ(row("usr_level", "ival"), 3.0) << "the stored level keeps its meaning for the clear screen";
  sqlite3_close(db);

  // Moving on pays the clear, raises the level and removes the record in one write.
  ASSERT_TRUE(RunUntil([] { return Shown(UILevelClear::Inst()); }, 2.0f));
  const int before = eng::Store::WrittenFlushes();
  ThenResult t = PlayThen({"next"});
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_EQ(eng::Store::WrittenFlushes(), before + 1);
  Restart();
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 4);
  EXPECT_EQ(eng::Store::GetInt("usr_gold", 0), coins);
  EXPECT_FLOAT_EQ(eng::Store::GetFloat("usr_GiftPoint", 0.0f), 1.0f);
  EXPECT_FALSE(eng::Store::HasKey("usr_clearLevel") || eng::Store::HasKey("usr_clearCoin") ||
               eng::Store::HasKey("usr_clearGiftPoint"));
}

// The testers' reset builds the cleared level again without its screen: that clear is given
// up, so no later start pays it; a jump to a level from the command line gives it up too.
TEST_F(ClearRecord, ATestersResetOrLevelJumpGivesTheClearUp) {
  AutoplayRequest req;
  req.level = 3;
  req.pulls = {2, 1};
  ASSERT_EQ(PlayLevel(req).outcome, "Clear");
  ASSERT_TRUE(UserManager::Inst()->pendingClear());
  GameManager::Inst()->OnLevelup(false);  // what the cheat panel's reset calls
  EXPECT_FALSE(UserManager::Inst()->pendingClear());
  Restart();
  UserManager::Inst()->OnLoad();
  EXPECT_EQ(UserManager::Inst()->Level(), 3);
  EXPECT_EQ(UserManager::Inst()->Gold(), 0);

  ASSERT_EQ(PlayLevel(req).outcome, "Clear");
  Restart();
  UserManager::StoreLevelJump(3);
  Restart();
  UserManager::Inst()->OnLoad();
  EXPECT_EQ(UserManager::Inst()->Level(), 3);
  EXPECT_EQ(UserManager::Inst()->Gold(), 0);
  EXPECT_FALSE(UserManager::Inst()->pendingClear());
}

// Coins near the 32-bit limit stop there, whether the clear is doubled or not, and whether
// the screen pays it or the next start does.
TEST_F(ClearRecord, CoinsNearTheLimitStopThere) {
  const struct {
    const char* name;
    std::vector<std::string> then;
  } cases[] = {{"doubled", {"double", "next"}}, {"continued", {"next"}}, {"left on its screen", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    eng::Store::DeleteAll();  // a fresh player with the coins near the limit
    eng::Store::SetInt("usr_gold", 2147483640);
    eng::Store::SetInt("usr_level", 3);
    eng::Store::Save();
    AutoplayRequest req;
    req.level = 3;
    req.pulls = {2, 1};
    ASSERT_EQ(PlayLevel(req).outcome, "Clear");
    ASSERT_GE(GameManager::Inst()->level()->clearCoin, 8) << "the clear must pass the limit";
    ThenResult t = PlayThen(c.then);
    ASSERT_TRUE(t.ok) << t.error;
    Restart();
    UserManager::Inst()->OnLoad();
    EXPECT_EQ(UserManager::Inst()->Gold(), 2147483647);
    EXPECT_EQ(UserManager::Inst()->Level(), 4);
    EXPECT_EQ(eng::Store::GetInt("usr_gold", 0), 2147483647);
  }
}

}  // namespace
}  // namespace mf::test
