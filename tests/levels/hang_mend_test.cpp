// No level can hang: the small levels of tests/fixtures/hangs each show one way a level used
// to stay open for good, played by the real game manager with real physics:
//   1  a ramp flings the only ball over the end of the floor, out of the frame;
//   2  the same level without its play area, which therefore never ends;
//   3  the only ball comes to rest on a ledge, away from the bottles (one real, one fake), behind a pin;
//   4  a ball is swallowed by a minus block while a multiply block's clones are still coming.
#include <gtest/gtest.h>

#include "pieces/play_area.h"
#include "tests/levels/hang_fixture.h"

namespace mf::test {
namespace {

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
