// No level can hang: the small levels of tests/fixtures/hangs each show one way a level used
// to stay open for good, played by the real game manager with real physics:
//   1  a ramp flings the only ball over the end of the floor, out of the frame;
//   2  the same level without its play area, which therefore never ends;
//   3  the only ball comes to rest on a ledge, away from the bottle, behind a pin;
//   4  a ball is swallowed by a minus block while a multiply block's clones are still coming.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_pointer.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "foundation/pool.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/pin.h"
#include "pieces/play_area.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {
namespace {

// The game's assets with the hang fixture levels in place of the game's own.
const std::string& HangAssets() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "marblefall-hangs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    fs::path root(pattern);
    std::error_code ec;
    fs::path game = fs::path(DefaultAssets()) / "Resources";
    fs::create_directories(root / "Resources", ec);
    for (const char* part : {"Prefabs", "Model", "Emoji", "Sounds", "Data"})
      if (fs::exists(game / part)) fs::copy(game / part, root / "Resources" / part, fs::copy_options::recursive, ec);
    fs::remove_all(root / "Resources" / "Prefabs" / "Level", ec);
    fs::copy(fs::path(Fixtures("hangs")) / "Resources", root / "Resources",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    static struct Cleanup {
      fs::path p;
      ~Cleanup() {
        std::error_code e;
        fs::remove_all(p, e);
      }
    } cleanup{root};
    return root.string();
  }();
  return dir;
}

class HangMendTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_FALSE(HangAssets().empty());
    eng::Resources::SetAssetsDir(HangAssets());
    eng::Resources::ClearCache();
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Resources::ClearCache();
  }
  void StartLevel(int n) {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 10.0f, 36.0f});
    cam->AddComponent<eng::Camera>();
    UserManager* user = UserManager::Inst();
    user->SetLevel(n);
    user->SetBowl(0);
    user->SetSelectedBall(0);
    user->SetSelectedStick(0);
    gm = GameManager::Inst();
  }
  Level* level() const { return gm ? gm->level() : nullptr; }
  bool Decided() const { return gm->state() != GameManager::eState::None; }
  void PullTheOnlyPin() {
    Pin* pin = level()->gameObject().GetComponentInChildren<Pin>();
    ASSERT_NE(pin, nullptr);
    glm::vec3 grab, dir;
    ASSERT_TRUE(PinPullPath(*pin, grab, dir));
    eng::ScriptedPointer pointer;
    pointer.Press(grab).Move(grab + dir * 4.0f, 12).Release();
    pointer.Run();
    EXPECT_TRUE(pin->isPull);
  }
  int BallsInPlay() const { return level() ? static_cast<int>(level()->gameObject().GetComponentsInChildren<Ball>().size()) : 0; }

  GameManager* gm = nullptr;
};

TEST_F(HangMendTest, ABallFlungOutOfTheFrameIsCountedOnceAndTheLevelDecides) {
  StartLevel(1);
  ASSERT_NE(level(), nullptr);
  ASSERT_EQ(gm->AllBallCnt, 1);
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, 10.0f));
  EXPECT_EQ(gm->state(), GameManager::eState::Fail);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 1.0f);
  EXPECT_EQ(BallsInPlay(), 0);  // the lost ball went back to the pool
  Frames(120);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 1.0f);
}

TEST_F(HangMendTest, WithoutAPlayAreaTheFlungBallKeepsTheLevelOpen) {
  StartLevel(2);
  ASSERT_NE(level(), nullptr);
  EXPECT_FALSE(RunUntil([&] { return Decided(); }, 10.0f));
  ASSERT_EQ(BallsInPlay(), 1);
  Ball* ball = level()->gameObject().GetComponentInChildren<Ball>();
  EXPECT_LT(ball->transform().position().y, -50.0f) << "the ball fell past the floor";
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 0.0f);
}

TEST_F(HangMendTest, ABallRestingOnALedgeIsCountedOnceEveryPinIsOut) {
  StartLevel(3);
  ASSERT_NE(level(), nullptr);
  // With the pin still in, the ball waits on its ledge and the level stays open.
  EXPECT_FALSE(RunUntil([&] { return Decided(); }, 8.0f));
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 0.0f);
  PlayArea* area = level()->gameObject().GetComponentInChildren<PlayArea>();
  ASSERT_NE(area, nullptr);
  EXPECT_FLOAT_EQ(area->quietSeconds(), 0.0f);

  PullTheOnlyPin();
  EXPECT_FALSE(Decided());
  // Decided a few seconds after the pin went: the ball is counted where it rests.
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, area->restSeconds + 1.5f));
  EXPECT_EQ(gm->state(), GameManager::eState::Fail);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 1.0f);
  ASSERT_EQ(BallsInPlay(), 1);
  Ball* ball = level()->gameObject().GetComponentInChildren<Ball>();
  EXPECT_TRUE(ball->IsMoved);
  EXPECT_EQ(ball->state, Ball::Estate::Goal);
  EXPECT_NEAR(ball->transform().position().y, 5.6f, 0.2f) << "still on its ledge";
}

TEST_F(HangMendTest, ABallSwallowedWhileCloningStillLeavesADecidableLevel) {
  StartLevel(4);
  ASSERT_NE(level(), nullptr);
  // The ball enters the x20 block and, a few frames later, the minus block right below.
  ASSERT_TRUE(RunUntil([&] { return gm->AllBallCnt == 21; }, 5.0f));
  ASSERT_TRUE(RunUntil([&] { return BallsInPlay() == 0 || gm->BallsMoved() >= 1.0f; }, 2.0f));
  EXPECT_LT(BallsInPlay(), 20) << "the source was swallowed before its clones were all out";
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, 10.0f));
  EXPECT_EQ(gm->state(), GameManager::eState::Fail);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 21.0f);
  EXPECT_EQ(gm->AllBallCnt, 21);
}

}  // namespace
}  // namespace mf::test
