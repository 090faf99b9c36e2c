// How a level is decided when real balls fall under real physics into a real bottle or onto
// the floor: fixture levels of tests/fixtures/level_decisions played in the in-game scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/bowl.h"
#include "tests/game/fixture_assets.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

// Fixture levels are decided by physics here, with no counter written by hand. The suite makes one
// assets folder and its tests share it; a test stores a level number, loads the scene and runs
// frames until the manager's state leaves None, then reads the counters behind that decision.
class LevelDecisionTest : public InGameTest {
 protected:
  static void SetUpTestSuite() { assets_ = AssetsWithLevels(Fixtures("level_decisions")); }
  static void TearDownTestSuite() {
    std::error_code ec;
    std::filesystem::remove_all(assets_, ec);
  }
  void SetUp() override {
    InGameTest::SetUp();
    ASSERT_FALSE(assets_.empty());
    eng::Resources::SetAssetsDir(assets_);
    // Templates keep the same ids in both folders, so anything cached from the real assets has to
    // go before the fixture levels are loaded.
    eng::Resources::ClearCache();
  }
  // Enters the in-game scene at fixture level n and plays until the level is decided.
  GameManager* PlayUntilDecided(int n) {
    StoreLevel(n);
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning a pointer cannot do.
    EXPECT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    GameManager* gm = GameManager::Inst();
    EXPECT_NE(gm->level(), nullptr) << (errors.empty() ? "" : errors.front());
    EXPECT_TRUE(RunUntil([&] { return gm->state() != GameManager::eState::None; }, 10.0f));
    return gm;
  }
  // Gives null when there is no level or its list is empty, so callers assert on the result before
  // using it.
  Bowl* FirstBowl(GameManager* gm) {
    Level* lv = gm->level();
    return lv && !lv->bowlList.empty() ? lv->bowlList.front().get() : nullptr;
  }
  static inline std::string assets_;
};

TEST_F(LevelDecisionTest, AllFakeBottlesClearAtTheFirstSettledBall) {
  GameManager* gm = PlayUntilDecided(1);
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  // Fake bottles count as filled, so the first of the 3 balls to settle already decides the level.
  EXPECT_EQ(gm->BallsMoved(), 1.0f);
  EXPECT_EQ(gm->AllBallCnt, 3);
  ASSERT_NE(FirstBowl(gm), nullptr);
  EXPECT_TRUE(FirstBowl(gm)->isFilled);
  EXPECT_EQ(gm->level()->fakeBowl.size(), 1u);
}

TEST_F(LevelDecisionTest, TheLastBallFillingTheLastBottleDecidesClear) {
  GameManager* gm = PlayUntilDecided(2);
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  EXPECT_EQ(gm->BallsMoved(), 3.0f);
  EXPECT_EQ(gm->AllBallCnt, 3);
  ASSERT_NE(FirstBowl(gm), nullptr);
  EXPECT_EQ(FirstBowl(gm)->GetCnt(), 3);
  EXPECT_EQ(gm->LvFailedCnt, 0);
}

TEST_F(LevelDecisionTest, TheLastBallLandingOnTheFloorWithABottleShortDecidesFail) {
  GameManager* gm = PlayUntilDecided(3);
  EXPECT_EQ(gm->state(), GameManager::eState::Fail);
  // A ball on the floor counts as moved too: 2 in the bottle and 1 on the floor make 3 of 3, which
  // forces the decision while the bottle is still short.
  EXPECT_EQ(gm->BallsMoved(), 3.0f);
  ASSERT_NE(FirstBowl(gm), nullptr);
  EXPECT_EQ(FirstBowl(gm)->GetCnt(), 2);
  EXPECT_FALSE(FirstBowl(gm)->isFilled);
  EXPECT_EQ(gm->LvFailedCnt, 1);
  int onFloor = 0;
  for (Ball* b : gm->level()->gameObject().GetComponentsInChildren<Ball>()) onFloor += b->IsOnFloor ? 1 : 0;
  EXPECT_EQ(onFloor, 1);
}

}  // namespace
}  // namespace mf::test
