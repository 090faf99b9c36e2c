// The level state machine on tiny fixture levels: counters written directly, bowl flags set
// by hand. Level 1 has no bowls; level 2 has bowls of 5, 8 and a fake one; the others one bowl of 3.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "data/data_manager.h"
#include "data/gift_reward_manager.h"
#include "data/user_manager.h"
#include "engine/platform/vibration.h"
#include "engine/store/store.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "services/haptics.h"
#include "pieces/bowl.h"
#include "screens/ui_screens.h"
#include "tests/support/store_fixture.h"

namespace mf {
namespace {

class GameStateTest : public test::StoreTest {
 protected:
  GameStateTest() : StoreTest("game") {}
  void SetUp() override {
    StoreTest::SetUp();
    InstallUiScreens();
    eng::Resources::SetAssetsDir(test::Fixtures("level_state"));
    vibrations.clear();
    eng::Vibration::SetHook([this](const eng::Vibration::Request& r) { vibrations.push_back(r); });
  }
  void TearDown() override {
    eng::Vibration::SetHook(nullptr);
    StoreTest::TearDown();
    GameScreens::Install(nullptr);
  }
  // Starts play at `level` (stored first), as the in-game set-up does.
  GameManager* Play(int level) {
    if (!UserManager::Inst()->isLoaded()) UserManager::Inst()->OnLoad();
    UserManager::Inst()->SetLevel(level);
    GameManager* gm = GameManager::Inst();
    Frames(1);  // the level starts (bowls) before its first frame
    return gm;
  }
  eng::GameObject* Active(const std::string& name) {
    for (auto* root : eng::Engine::Get().activeScene().roots())
      if (root->name() == name && root->activeInHierarchy()) return root;
    return nullptr;
  }
  void Restart(GameManager* gm) {
    gm->level()->OnDelete();
    gm->OnLevelup(false);
  }
  std::vector<eng::Vibration::Request> vibrations;
};

TEST_F(GameStateTest, NoBowlsClearsAtTheFirstWrite) {
  GameManager* gm = Play(1);
  gm->AllBallCnt = 10;
  gm->SetBallsMoved(1.0f);
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  EXPECT_EQ(gm->LvFailedCnt, 0);
}

TEST_F(GameStateTest, LastBallWithABowlShortFailsAndTheFirstDecisionIsFinal) {
  GameManager* gm = Play(3);
  ASSERT_EQ(gm->level()->bowlList.size(), 1u);
  gm->AllBallCnt = 2;
  gm->SetBallsMoved(1.0f);
  EXPECT_EQ(gm->state(), GameManager::eState::None);
  gm->AllBallCnt = 3;  // a clone raised the total: nothing is decided until the next write
  gm->SetBallsMoved(3.0f);
  EXPECT_EQ(gm->state(), GameManager::eState::Fail);
  EXPECT_EQ(gm->LvFailedCnt, 1);
  gm->level()->bowlList[0]->isFilled = true;
  gm->SetBallsMoved(3.0f);
  EXPECT_EQ(gm->state(), GameManager::eState::Fail);  // final
  EXPECT_EQ(gm->LvFailedCnt, 1);
}

TEST_F(GameStateTest, FailScreenOpensOneSecondAfterTheDecision) {
  GameManager* gm = Play(3);
  gm->AllBallCnt = 1;
  gm->SetBallsMoved(1.0f);
  Frames(58);
  EXPECT_EQ(Active("Level Fail"), nullptr);
  Frames(3);
  EXPECT_NE(Active("Level Fail"), nullptr);
  ASSERT_FALSE(vibrations.empty());
  EXPECT_EQ(vibrations.back().timings, Haptics::NotificationPattern(2));
}

TEST_F(GameStateTest, RestartDuringTheFailDelayRebuildsAndTheFollowUpDoesNothing) {
  GameManager* gm = Play(4);
  gm->AllBallCnt = 1;
  gm->SetBallsMoved(1.0f);
  Frames(30);
  eng::Ref<Level> before(gm->level());
  Restart(gm);
  Frames(60);
  EXPECT_FALSE(before);
  ASSERT_NE(gm->level(), nullptr);
  EXPECT_EQ(gm->curLv, 4);
  EXPECT_EQ(gm->state(), GameManager::eState::None);
  EXPECT_EQ(Active("Level Fail"), nullptr);
  EXPECT_TRUE(vibrations.empty());
}

TEST_F(GameStateTest, ClearOpensTheClearScreenOrTheGiftBox) {
  // The first gift costs 2 points: one clear short of it shows the clear screen.
  GameManager* gm = Play(3);
  gm->level()->bowlList[0]->isFilled = true;
  gm->SetBallsMoved(1.0f);
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  Frames(61);
  EXPECT_NE(Active("Level Clear"), nullptr);

  // With one point already collected, this clear fills the meter: the gift box instead.
  gm->level()->OnDelete();
  eng::Destroy(Active("Level Clear"));
  UserManager::Inst()->SetMyGiftPoint(1.0f);
  gm->OnLevelup(true);
  Frames(1);
  gm->level()->bowlList[0]->isFilled = true;
  gm->SetBallsMoved(1.0f);
  Frames(61);
  EXPECT_EQ(Active("Level Clear"), nullptr);
}

struct GiftCase {
  const char* name;
  int curGift;  // row 3 costs 0 points; row 4 is past the end of the table
  float pointsSoFar;
  bool opensGiftBox;
  bool everyGiftWon = false;  // the player has collected every gift of the table
};

// Test names and failure messages show the case's name, never its bytes.
void PrintTo(const GiftCase& c, std::ostream* os) { *os << c.name; }

class GiftFillTest : public GameStateTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftFillTest, ClearOpensTheGiftBoxOnlyWhenThisClearFillsTheMeter) {
  UserManager::Inst()->OnLoad();
  UserManager::Inst()->SetCurGift(GetParam().curGift);
  UserManager::Inst()->SetMyGiftPoint(GetParam().pointsSoFar);
  if (GetParam().everyGiftWon) UserManager::Inst()->SetMyRewardCnt(DataManager::Inst()->GiftRewardCount());
  GiftRewardManager::Inst();  // picks the current gift before its first frame, as at start-up
  Frames(1);
  GameManager* gm = Play(3);
  gm->level()->bowlList[0]->isFilled = true;
  gm->SetBallsMoved(1.0f);
  ASSERT_EQ(gm->state(), GameManager::eState::Clear);
  EXPECT_EQ(gm->IsInvoking("OnLevelClearGiftFill"), GetParam().opensGiftBox);
  EXPECT_EQ(gm->IsInvoking("OnLevelClear"), !GetParam().opensGiftBox);
}

INSTANTIATE_TEST_SUITE_P(Gifts, GiftFillTest,
                         ::testing::Values(GiftCase{"OnePointShortOfTwo", 0, 0.0f, false},
                                           GiftCase{"ThisClearReachesTwo", 0, 1.0f, true},
                                           GiftCase{"ZeroPointGift", 3, 0.0f, true},
                                           GiftCase{"NoGiftLeft", 4, 5.0f, false},
                                           // The last gift is won and kept as the current one:
                                           // its 0 points must not open the box again.
                                           GiftCase{"EveryGiftWon", 3, 0.0f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStateTest, LevelThirtyOneDrawsAnotherTemplateAndRestartsKeepIt) {
  GameManager* gm = Play(30);
  EXPECT_EQ(gm->curLv, 30);
  gm->level()->OnDelete();
  gm->OnLevelup(true);
  EXPECT_EQ(UserManager::Inst()->Level(), 31);
  int drawn = gm->curLv;
  EXPECT_NE(drawn, 30);
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 29);
  for (int i = 0; i < 5; ++i) {
    Restart(gm);
    EXPECT_EQ(gm->curLv, drawn);
  }
  // The level up was saved: a fresh load sees 31.
  UserManager::Inst()->SetLevel(1);
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 31);
}

TEST_F(GameStateTest, ClearCoinSumsTheTargetsAndFakeBowlsStayInTheList) {
  GameManager* gm = Play(2);
  Level* lv = gm->level();
  EXPECT_EQ(lv->clearCoin, 13);
  ASSERT_EQ(lv->bowlList.size(), 3u);
  EXPECT_EQ(lv->bowlList[0]->targetCnt, 5);
  EXPECT_NEAR(lv->bowlList[1]->transform().position().x, 3.0f, 1e-5);
}

}  // namespace
}  // namespace mf
