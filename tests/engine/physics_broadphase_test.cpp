// The world's own collision pieces: the sweep-and-prune broadphase fitted to the level (it
// follows objects that leave it, and queries still find everything) and the sphere pair
// algorithm (one persistent contact per touching pair of balls).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_internal.h"
#include "tests/engine/physics_helpers.h"

namespace mf::test {
namespace {

using eng::GameObject;

class PhysicsBroadphase : public EngineTest {
 protected:
  eng::LevelBroadphase& Sweep() { return eng::Engine::Get().System<eng::PhysicsWorld>().state().broadphase; }
};

GameObject* PlaneBall(const std::string& name, const glm::vec3& at, float size) {
  GameObject* b = MakeBall(name, at, size);
  b->GetComponent<eng::Rigidbody>()->freezePositionZ = true;
  return b;
}

TEST_F(PhysicsBroadphase, PouredBallsStayInTheirBottleAndComeToRest) {
  eng::Random::Seed(7);
  MakeContainer("Bottle", 6.0f, 1.0f, 30.0f);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 400; ++i)
    balls.push_back(
        PlaneBall("Ball", {-2.6f + (i % 9) * 0.65f, 1.0f + (i / 9) * 0.65f, 0.0f}, eng::Random::Range(0.3f, 0.6f)));
  eng::PhysicsWorld& world = eng::Engine::Get().System<eng::PhysicsWorld>();
  Frames(10);
  EXPECT_TRUE(RunUntil([&] { return world.stats().awakeBodies == 0; }, 40.0f)) << world.stats().awakeBodies << " awake";
  EXPECT_TRUE(Sweep().fitted());
  EXPECT_EQ(Sweep().fits(), 1) << "the level's box held every ball";
  for (GameObject* b : balls) {
    glm::vec3 p = b->transform().position();
    EXPECT_TRUE(std::abs(p.x) < 3.0f && p.y > 0.0f && p.y < 30.0f) << p.x << ", " << p.y;
  }
}

TEST_F(PhysicsBroadphase, ObjectsFarOutsideTheFittedBoxStillCollideAndAreFound) {
  MakeBox("Floor", {0, -0.5f, 0}, {4, 1, 4});
  GameObject* near = MakeBall("Near", {0, 2, 0}, 1.0f);
  Frames(5);
  ASSERT_TRUE(Sweep().fitted());
  btVector3 lo, hi;
  Sweep().sweepBounds(lo, hi);
  // A second floor and a ball well outside the box the sweep was fitted to.
  const glm::vec3 far(lo.x() - 200.0f, 0.0f, 0.0f);
  MakeBox("Far floor", far + glm::vec3(0, -0.5f, 0), {4, 1, 4});
  GameObject* ball = MakeBall("Far", far + glm::vec3(0, 2, 0), 1.0f);
  Frames(120);
  EXPECT_GE(Sweep().fits(), 2);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "the far ball lands on the far floor";
  EXPECT_NEAR(near->transform().position().y, 0.5f, 0.05f);
  eng::Physics::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast(far + glm::vec3(0, 10, 0), {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(&hit.collider->gameObject(), ball);
  auto around = eng::Physics::OverlapSphere(far + glm::vec3(0, 0.5f, 0), 0.6f);
  EXPECT_NE(std::find_if(around.begin(), around.end(), [&](eng::Collider* c) { return &c->gameObject() == ball; }),
            around.end());
}

TEST_F(PhysicsBroadphase, ALevelBuiltAtOnceHasEveryOverlappingPairAndNoOther) {
  // Hundreds of balls heaped into one another and a floor under them, all made before the
  // first step, so the sweep takes them in one go: its pairs are exactly the boxes that overlap.
  eng::Random::Seed(11);
  MakeBox("Floor", {0, -0.5f, 0}, {12, 1, 2});
  for (int i = 0; i < 400; ++i)
    PlaneBall("Ball", {eng::Random::Range(-5.0f, 5.0f), eng::Random::Range(0.0f, 8.0f), 0.0f},
              eng::Random::Range(0.3f, 0.9f));
  Frames(2);  // the first fixed step
  ASSERT_TRUE(Sweep().fitted());
  std::set<std::pair<const void*, const void*>> expected, found;
  const btCollisionObjectArray& objects = eng::Engine::Get().System<eng::PhysicsWorld>().state().world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    for (int j = i + 1; j < objects.size(); ++j) {
      const btBroadphaseProxy* a = objects[i]->getBroadphaseHandle();
      const btBroadphaseProxy* b = objects[j]->getBroadphaseHandle();
      if (objects[i]->isStaticObject() && objects[j]->isStaticObject()) continue;
      if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax))
        expected.insert(std::minmax<const void*>(objects[i], objects[j]));
    }
  btOverlappingPairCache* pairs = Sweep().getOverlappingPairCache();
  for (int k = 0; k < pairs->getNumOverlappingPairs(); ++k) {
    const btBroadphasePair& p = pairs->getOverlappingPairArray()[k];
    found.insert(std::minmax<const void*>(p.m_pProxy0->m_clientObject, p.m_pProxy1->m_clientObject));
  }
  EXPECT_GT(expected.size(), 400u) << "the heap overlaps itself";
  EXPECT_EQ(found, expected);
}

TEST_F(PhysicsBroadphase, ARefitKeepsTheContactsOfRestingBalls) {
  // Two balls asleep against each other; a ball put far outside the sweep's box makes it
  // refit. Woken afterwards, the two still touch as they did: no second contact begins.
  MakeContainer("Bottle", 2.0f, 1.0f, 3.0f);
  GameObject* left = PlaneBall("Left", {-0.5f, 0.6f, 0}, 1.0f);
  GameObject* right = PlaneBall("Right", {0.5f, 0.7f, 0}, 1.0f);
  auto* log = right->AddComponent<EventLog>();
  eng::PhysicsWorld& world = eng::Engine::Get().System<eng::PhysicsWorld>();
  Frames(10);
  ASSERT_TRUE(RunUntil([&] { return world.stats().awakeBodies == 0; }, 20.0f));
  ASSERT_EQ(log->Count("contact:Left"), 1);
  const int fits = Sweep().fits();
  btVector3 lo, hi;
  Sweep().sweepBounds(lo, hi);
  MakeBall("Far", {lo.x() - 100.0f, 0.0f, 0.0f}, 1.0f);
  Frames(2);
  ASSERT_GT(Sweep().fits(), fits) << "the far ball made the sweep refit";
  EXPECT_TRUE(left->GetComponent<eng::Rigidbody>()->IsSleeping());
  right->GetComponent<eng::Rigidbody>()->WakeUp();
  right->GetComponent<eng::Rigidbody>()->SetVelocity({-0.3f, 0.0f, 0.0f});
  Frames(60);
  EXPECT_EQ(log->Count("contact:Left"), 1) << "the touch went on through the refit";
}

TEST_F(PhysicsBroadphase, BallsSideBySideTouchOnceWithOneContact) {
  // Two balls in a bottle just wide enough for them: they land pressed together and stay so.
  MakeContainer("Bottle", 2.0f, 1.0f, 3.0f);
  GameObject* left = PlaneBall("Left", {-0.5f, 0.6f, 0}, 1.0f);
  GameObject* right = PlaneBall("Right", {0.5f, 0.7f, 0}, 1.0f);
  auto* log = right->AddComponent<EventLog>();
  Frames(240);
  EXPECT_EQ(log->Count("contact:Left"), 1) << "one touch for as long as they lie against each other";
  auto it = std::find_if(log->collisions.begin(), log->collisions.end(),
                         [&](const eng::Collision& c) { return c.gameObject == left; });
  ASSERT_NE(it, log->collisions.end());
  const eng::Collision& c = *it;
  ASSERT_EQ(c.contacts.size(), 1u);
  // Between the two balls, with the normal along the line joining them (they meet side by side).
  EXPECT_NEAR(c.contacts[0].point.x, 0.0f, 0.05f);
  EXPECT_NEAR(std::abs(c.contacts[0].normal.x), 1.0f, 0.05f);
}

}  // namespace
}  // namespace mf::test
