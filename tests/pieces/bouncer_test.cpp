// Spring pads (tests/fixtures/piece_kinds levels 1 and 2): a ball landing on a pad leaves it
// along the pad's normal at the pad's speed, turned whichever way, and a thrown ball is
// counted by the bottle it lands in like any other.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/fx/animation.h"
#include "pieces/bouncer.h"
#include "tests/pieces/piece_kinds_fixture.h"

namespace mf::test {
namespace {

using BouncerTest = PieceKindTest;

TEST_F(BouncerTest, ABallLandingOnThePadLeavesAlongItsNormalAtItsSpeed) {
  struct Case {
    float throwAngle;  // degrees, 90 = straight up
    float speed;
  };
  for (const Case& c : {Case{90.0f, 8.0f}, Case{60.0f, 10.0f}, Case{125.0f, 6.0f}}) {
    SCOPED_TRACE(c.throwAngle);
    eng::Engine::Reset();
    StartLevel(1);
    Bouncer* pad = First<Bouncer>();
    ASSERT_NE(pad, nullptr);
    pad->transform().SetLocalRotation(glm::angleAxis(glm::radians(c.throwAngle - 90.0f), glm::vec3(0, 0, 1)));
    pad->speed = c.speed;
    ASSERT_TRUE(RunUntil([&] { return pad->throws() > 0; }, 3.0f));
    Ball* ball = First<Ball>();
    ASSERT_NE(ball, nullptr);
    const glm::vec3 v = BallBody(ball)->velocity();
    const glm::vec3 normal(std::cos(glm::radians(c.throwAngle)), std::sin(glm::radians(c.throwAngle)), 0.0f);
    // At most one physics step of gravity since the throw.
    EXPECT_NEAR(glm::length(v), c.speed, 0.25f);
    EXPECT_GT(glm::dot(glm::normalize(v), normal), std::cos(glm::radians(2.0f)));
    auto* squash = pad->gameObject().GetComponent<eng::Animation>();
    ASSERT_NE(squash, nullptr);
    EXPECT_TRUE(squash->isPlaying("Squash"));
    EXPECT_EQ(pad->throws(), 1) << "one landing, one throw";
  }
}

TEST_F(BouncerTest, APadThrowsTheBallOverAWallIntoTheBottle) {
  StartLevel(2);
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, 10.0f));
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  EXPECT_EQ(First<Bouncer>()->throws(), 1);
  ASSERT_EQ(level()->bowlList.size(), 1u);
  EXPECT_EQ(level()->bowlList[0]->GetCnt(), 1);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 1.0f);
}

}  // namespace
}  // namespace mf::test
