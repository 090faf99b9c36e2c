// Conveyor belts (tests/fixtures/piece_kinds levels 5, 6 and 8): a ball resting on a belt
// moves along it at the belt's speed, either way and uphill too, and falls off its end; a ball
// it carries into a bottle is counted there; a heap dropped on a slow belt leaves it whole.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "pieces/conveyor.h"
#include "tests/pieces/piece_kinds_fixture.h"

namespace mf::test {
namespace {

using ConveyorTest = PieceKindTest;

TEST_F(ConveyorTest, CarriesARestingBallAlongItsLengthAtItsSpeed) {
  struct Case {
    const char* what;
    float tilt;  // degrees the belt is turned (its right end up)
    Conveyor::EDir direction;
    float speed;
  };
  const Case cases[] = {{"flat, to the right", 0.0f, Conveyor::EDir::Right, 2.0f},
                        {"flat, to the left", 0.0f, Conveyor::EDir::Left, 3.0f},
                        {"uphill to the right", 12.0f, Conveyor::EDir::Right, 2.5f},
                        {"laid from right to left (turned half round)", 180.0f, Conveyor::EDir::Right, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Engine::Reset();
    StartLevel(5);
    Conveyor* belt = First<Conveyor>();
    ASSERT_NE(belt, nullptr);
    belt->transform().SetLocalRotation(glm::angleAxis(glm::radians(c.tilt), glm::vec3(0, 0, 1)));
    belt->direction = c.direction;
    belt->speed = c.speed;
    Frames(1);
    Ball* ball = First<Ball>();
    ASSERT_NE(ball, nullptr);
    eng::Rigidbody* rb = BallBody(ball);
    auto onBelt = [&] { return belt->Carries(ball->transform().position(), 0.5f * ball->transform().localScale().x); };
    ASSERT_TRUE(RunUntil(onBelt, 2.0f));
    Frames(30);
    ASSERT_TRUE(onBelt());
    const glm::vec3 dir = belt->CarryDirection();
    EXPECT_NEAR(glm::dot(rb->velocity(), dir), c.speed, 0.15f);
    // It rides to the end it runs to and off it.
    const float half = 0.5f * belt->length;
    auto along = [&] { return glm::dot(ball->transform().position() - belt->transform().position(), dir); };
    ASSERT_TRUE(RunUntil([&] { return along() > half + 0.5f; }, half / c.speed + 2.0f)) << along();
  }
}

TEST_F(ConveyorTest, CarriesTheBallOffItsEndIntoTheBottle) {
  StartLevel(6);
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, 12.0f));
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  ASSERT_EQ(level()->bowlList.size(), 1u);
  EXPECT_EQ(level()->bowlList[0]->GetCnt(), 1);
}

// Twenty balls land on a slow belt in a heap, many of them on one another: every one of them
// rides off its end and falls to the floor below, none is left standing on the belt.
TEST_F(ConveyorTest, AHeapDroppedOnASlowBeltRidesOffItWhole) {
  StartLevel(8);
  Conveyor* belt = First<Conveyor>();
  ASSERT_NE(belt, nullptr);
  const float below = belt->transform().position().y - 1.0f;
  auto fallen = [&] {
    int n = 0;
    for (Ball* b : All<Ball>()) n += b->transform().position().y < below ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(RunUntil([&] { return All<Ball>().size() == 20u; }, 5.0f)) << All<Ball>().size() << " balls came out";
  RunUntil([&] { return fallen() == 20; }, 30.0f);
  EXPECT_EQ(fallen(), 20);
}

}  // namespace
}  // namespace mf::test
