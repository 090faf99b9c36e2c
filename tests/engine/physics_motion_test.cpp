// Motion: fast balls against thin walls, piles settling, bottles holding balls, constraints,
// drag, teleports and kinematic bodies moved by code.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/template.h"
#include "tests/engine/physics_helpers.h"

namespace mf::test {
namespace {

using eng::GameObject;

class PhysicsMotion : public EngineTest {};

// A ball in the puzzle's plane, as the game makes them.
GameObject* PlaneBall(const std::string& name, const glm::vec3& at, float size) {
  GameObject* b = MakeBall(name, at, size);
  b->GetComponent<eng::Rigidbody>()->freezePositionZ = true;
  return b;
}

TEST_F(PhysicsMotion, FastSmallBallsDoNotPassThinWalls) {
  struct Case {
    float size, speed;
    bool kinematicWall;
  };
  const Case cases[] = {
      {0.3f, 60, false}, {0.3f, 160, false}, {1.0f, 160, false}, {2.0f, 100, false}, {0.3f, 160, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.speed << (c.kinematicWall ? " kinematic" : ""));
    eng::Engine::Reset();
    GameObject* wall = MakeBox("Wall", {4, 0, 0}, {0.1f, 6, 6});
    if (c.kinematicWall) wall->AddComponent<eng::Rigidbody>()->isKinematic = true;
    GameObject* ball = MakeBall("Ball", {0, 0, 0}, c.size);
    auto* rb = ball->GetComponent<eng::Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({c.speed, 0, 0});
    Frames(60);
    EXPECT_LT(ball->transform().position().x, 4.0f);
  }
}

TEST_F(PhysicsMotion, BallDroppedOnAPinFromHighUpStaysOnTop) {
  // A thin pin across the fall of a small ball released high above it.
  GameObject* pin = GameObject::Create("Pin");
  pin->transform().SetLocalEulerAngles({0, 0, 90});
  auto* cap = pin->AddComponent<eng::CapsuleCollider>();
  cap->radius = 0.08f;
  cap->height = 4.0f;
  GameObject* ball = PlaneBall("Ball", {0, 25, 0}, 0.3f);
  ball->GetComponent<eng::SphereCollider>()->restitution = 0.0f;
  Frames(150);
  EXPECT_GT(ball->transform().position().y, 0.0f);
}

TEST_F(PhysicsMotion, PileOfThreeHundredBallsSettlesInsideItsBox) {
  eng::Random::Seed(11);
  MakeContainer("Box", 6.0f, 1.0f, 25.0f);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 300; ++i) {
    float size = eng::Random::Range(0.3f, 0.6f);
    glm::vec3 at(-2.6f + (i % 9) * 0.65f, 1.0f + (i / 9) * 0.65f, 0.0f);
    balls.push_back(PlaneBall("Ball " + std::to_string(i), at, size));
  }
  RunUntil([] { return false; }, 12.0f);

  float total = 0.0f;
  int asleep = 0;
  for (GameObject* b : balls) {
    glm::vec3 p = b->transform().position();
    EXPECT_TRUE(std::abs(p.x) < 3.0f && p.y > 0.0f && p.y < 20.0f && std::abs(p.z) < 1e-4f)
        << b->name() << " at " << p.x << ", " << p.y << ", " << p.z;
    total += Speed(b);
    asleep += b->GetComponent<eng::Rigidbody>()->IsSleeping();
  }
  EXPECT_LT(total / balls.size(), 0.02f);
  // Settled means still: a further second moves nothing much and reports few new contacts.
  std::vector<glm::vec3> before;
  for (GameObject* b : balls) before.push_back(b->transform().position());
  int begins = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    begins += eng::Engine::Get().System<eng::PhysicsWorld>().stats().contactBegins;
  }
  float moved = 0.0f;
  for (size_t i = 0; i < balls.size(); ++i)
    moved = std::max(moved, glm::length(balls[i]->transform().position() - before[i]));
  EXPECT_LT(moved, 0.02f);
  EXPECT_LT(begins, 60);
  EXPECT_GT(asleep, 250);
}

// A bottle: a kinematic body whose walls are several box colliders, either on child objects
// or all on the body's own object with centres.
GameObject* BottleOnOneObject() {
  GameObject* go = GameObject::Create("Bottle");
  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->isKinematic = true;
  auto add = [&](glm::vec3 centre, glm::vec3 size) {
    auto* b = go->AddComponent<eng::BoxCollider>();
    b->center = centre;
    b->size = size;
  };
  add({-1.5f, -2.1f, 0}, {0.2f, 4.2f, 2});
  add({1.5f, -2.1f, 0}, {0.2f, 4.2f, 2});
  add({0, -4.1f, 0}, {3.2f, 0.2f, 2});
  add({0, -2.1f, -0.9f}, {3.2f, 4.2f, 0.2f});
  add({0, -2.1f, 0.9f}, {3.2f, 4.2f, 0.2f});
  return go;
}

TEST_F(PhysicsMotion, CompoundBottleHoldsBallsAndCarriesThemDown) {
  for (bool children : {true, false}) {
    SCOPED_TRACE(children ? "walls on children" : "walls on the body");
    eng::Engine::Reset();
    eng::Random::Seed(5);
    eng::Resources::SetAssetsDir(Fixtures("physics"));
    GameObject* bottle = children ? eng::Templates::Instantiate("Prefabs/Bottle") : BottleOnOneObject();
    ASSERT_NE(bottle, nullptr);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 60; ++i)
      balls.push_back(
          PlaneBall("Ball", {-1.15f + (i % 6) * 0.46f, 1.0f + (i / 6) * 0.5f, 0}, eng::Random::Range(0.3f, 0.45f)));
    auto* log = balls[0]->AddComponent<EventLog>();
    Frames(300);
    ASSERT_FALSE(log->collisions.empty());
    EXPECT_EQ(log->collisions[0].rigidbody, bottle->GetComponent<eng::Rigidbody>());

    // The bottle sinks as a bowl does, 0.05 at a time.
    for (int i = 0; i < 20; ++i) {
      bottle->transform().Translate({0, -0.05f, 0});
      Frames(3);
    }
    Frames(120);
    float bottom = bottle->transform().position().y - 4.0f;
    for (GameObject* b : balls) {
      glm::vec3 p = b->transform().position();
      EXPECT_TRUE(std::abs(p.x) < 1.4f && p.y > bottom && p.y < bottle->transform().position().y + 1.5f)
          << "ball at " << p.x << ", " << p.y;
    }
  }
}

TEST_F(PhysicsMotion, BurstOfFastPiecesStaysAboveTheBottleFloor) {
  // A divider's pieces shoot down at 100 m/s into a bottle that already holds balls.
  for (bool children : {true, false}) {
    SCOPED_TRACE(children ? "walls on children" : "walls on the body");
    eng::Engine::Reset();
    eng::Random::Seed(4);
    eng::Resources::SetAssetsDir(Fixtures("physics"));
    GameObject* bottle = children ? eng::Templates::Instantiate("Prefabs/Bottle") : BottleOnOneObject();
    ASSERT_NE(bottle, nullptr);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 30; ++i)
      balls.push_back(
          PlaneBall("Resting", {-1.1f + (i % 6) * 0.44f, -3.7f + (i / 6) * 0.45f, 0}, eng::Random::Range(0.3f, 0.4f)));
    Frames(120);
    for (int i = 0; i < 15; ++i) {
      glm::vec3 u = eng::Random::InsideUnitSphere();
      GameObject* piece = PlaneBall("Piece", {u.x * 1.2f, 3.0f + u.y * 1.2f, 0}, eng::Random::Range(0.3f, 0.6f));
      piece->GetComponent<eng::Rigidbody>()->SetVelocity({0, -100, 0});
      balls.push_back(piece);
    }
    Frames(300);
    for (GameObject* b : balls) {
      glm::vec3 p = b->transform().position();
      if (std::abs(p.x) < 1.6f) {
        EXPECT_GT(p.y, -4.0f) << b->name() << " went through the bottom at " << p.x;
      }
    }
  }
}

TEST_F(PhysicsMotion, FrozenDepthKeepsBallsInThePlaneUntilReleased) {
  // A slope falling away in depth: a free ball rolls off in z, a frozen one only slides in y.
  GameObject* slope = MakeBox("Slope", {0, -1, 0}, {6, 0.5f, 6});
  slope->transform().SetLocalEulerAngles({25, 0, 0});
  GameObject* frozen = PlaneBall("Frozen", {-1.5f, 1, 0}, 0.5f);
  GameObject* free = MakeBall("Free", {1.5f, 1, 0}, 0.5f);
  Frames(60);
  EXPECT_EQ(frozen->transform().position().z, 0.0f);
  EXPECT_GT(std::abs(free->transform().position().z), 0.2f);
  // Constraints changed at run time take effect.
  auto* rb = frozen->GetComponent<eng::Rigidbody>();
  rb->freezePositionZ = false;
  rb->WakeUp();
  Frames(60);
  EXPECT_GT(std::abs(frozen->transform().position().z), 0.2f);
}

TEST_F(PhysicsMotion, DragSlowsAsTheEngineFormulaSays) {
  GameObject* ball = MakeBall("Ball", {0, 0, 0});
  auto* rb = ball->GetComponent<eng::Rigidbody>();
  rb->useGravity = false;
  rb->drag = 1.0f;
  rb->SetVelocity({10, 0, 0});
  Frames(60);  // 50 fixed steps
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

TEST_F(PhysicsMotion, CodeMovingABodyTeleportsItAndScaleChangesItsSize) {
  MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = MakeBall("Ball", {0, 0.25f, 0}, 0.5f);
  Frames(60);
  ball->transform().SetPosition({5, 3, 0});
  Frames(1);
  EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-3f);
  EXPECT_GT(ball->transform().position().y, 2.5f);
  // A ball grown after it entered the world rests on its new radius.
  ball->transform().SetLocalScale(glm::vec3(2.0f));
  Frames(120);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
  // MovePosition moves the body and the object at once.
  ball->GetComponent<eng::Rigidbody>()->MovePosition({-4, 1, 0});
  EXPECT_EQ(ball->transform().position(), glm::vec3(-4, 1, 0));
  Frames(1);
  EXPECT_NEAR(ball->transform().position().x, -4.0f, 1e-3f);
}

TEST_F(PhysicsMotion, KinematicBodyMovedByCodePushesBallsAndStaticOneSweepsThemAway) {
  MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 4});
  GameObject* ball = PlaneBall("Ball", {0, 0.25f, 0}, 0.5f);
  GameObject* paddle = MakeBox("Paddle", {-2, 0.5f, 0}, {0.2f, 1, 2});
  paddle->AddComponent<eng::Rigidbody>()->isKinematic = true;
  Frames(120);  // the ball falls asleep
  for (int i = 0; i < 60; ++i) {
    paddle->transform().Translate({0.06f, 0, 0});
    Frames(1);
  }
  EXPECT_GT(ball->transform().position().x, 1.5f);
  EXPECT_GT(ball->GetComponent<eng::Rigidbody>()->velocity().x, 0.5f);
}

// A pin slid out from under a sleeping ball lets it fall, whatever the pin's steps: a slow
// drag, or a jump that takes it clear of the ball in one frame.
TEST_F(PhysicsMotion, ABallLeftSleepingOnAKinematicPinFallsWhenThePinSlidesAway) {
  for (float step : {0.05f, 0.5f, 3.0f}) {
    SCOPED_TRACE(step);
    eng::Engine::Reset();
    GameObject* pin = MakeBox("Pin", {0, 0, 0}, {4, 0.3f, 1});
    pin->AddComponent<eng::Rigidbody>()->isKinematic = true;
    GameObject* ball = PlaneBall("Ball", {0, 0.7f, 0}, 1.0f);
    Frames(240);  // the ball falls asleep on the pin
    ASSERT_GT(ball->transform().position().y, 0.5f);
    for (float moved = 0.0f; moved < 6.0f; moved += step) {
      pin->transform().Translate({step, 0, 0});
      Frames(1);
    }
    Frames(60);
    EXPECT_LT(ball->transform().position().y, -2.0f);
  }
}

}  // namespace
}  // namespace mf::test
