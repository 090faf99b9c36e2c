// Queries and forces: overlap sphere, rays, closest points, explosion impulses, and the
// physics components' template fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/resources/template.h"
#include "tests/engine/physics_helpers.h"

namespace mf::test {
namespace {

using eng::GameObject;

class PhysicsQueries : public EngineTest {};

bool Contains(const std::vector<eng::Collider*>& list, GameObject* go) {
  return std::any_of(list.begin(), list.end(), [&](eng::Collider* c) { return &c->gameObject() == go; });
}

TEST_F(PhysicsQueries, OverlapSphereFindsEverythingTouchingOrInsideTriggersIncluded) {
  GameObject* volume = MakeBox("Volume", {0, 0, 0}, {1, 1, 1}, true);
  GameObject* ball = MakeBall("Ball", {1.5f, 0, 0}, 1.0f);              // surface at x = 1
  GameObject* touching = MakeBox("Touching", {0, 2.5f, 0}, {1, 1, 1});  // face at y = 2
  GameObject* far = MakeBox("Far", {0, 2.6f, 0}, {1, 1, 0.1f});
  far->transform().SetPosition({0, -2.6f, 0});
  GameObject* inside = MakeBox("Inside", {0, 0, 0.5f}, {0.2f, 0.2f, 0.2f});
  GameObject* off = MakeBox("Off", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
  off->GetComponent<eng::Collider>()->SetEnabled(false);
  ball->GetComponent<eng::Rigidbody>()->useGravity = false;

  auto found = eng::Physics::OverlapSphere({0, 0, 0}, 2.0f);
  EXPECT_TRUE(Contains(found, volume));
  EXPECT_TRUE(Contains(found, inside));
  EXPECT_TRUE(Contains(found, ball));
  EXPECT_TRUE(Contains(found, touching));
  EXPECT_FALSE(Contains(found, far));
  EXPECT_FALSE(Contains(found, off));
  EXPECT_EQ(found.size(), 4u);
  // Found after moving by code, before any step.
  far->transform().SetPosition({0, 0, -1});
  EXPECT_TRUE(Contains(eng::Physics::OverlapSphere({0, 0, 0}, 2.0f), far));
}

TEST_F(PhysicsQueries, ClosestPointsAndBoundsFollowTheTransform) {
  GameObject* go = GameObject::Create("Shapes");
  go->transform().SetPosition({1, 2, 3});
  go->transform().SetLocalScale({2, 2, 2});
  go->transform().SetLocalEulerAngles({0, 0, 90});
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->size = {1, 2, 1};  // 2 x 4 x 2 in the world, long axis along world x after the turn
  auto* cap = go->AddComponent<eng::CapsuleCollider>();
  cap->radius = 0.25f;
  cap->height = 2.0f;  // 1 x 4 in the world along world x
  auto* cyl = go->AddComponent<eng::CylinderCollider>();

  eng::Bounds b = box->bounds();
  EXPECT_NEAR(b.extents.x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
  glm::vec3 p = box->ClosestPoint({10, 2, 3});
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_EQ(box->ClosestPoint({1.5f, 2, 3}), glm::vec3(1.5f, 2, 3));  // inside: itself

  EXPECT_NEAR(cap->ClosestPoint({10, 2, 3}).x, 3.0f, 1e-4f);
  EXPECT_NEAR(cap->ClosestPoint({1, 10, 3}).y, 2.5f, 1e-4f);
  EXPECT_NEAR(cap->bounds().extents.x, 2.0f, 1e-4f);

  EXPECT_NEAR(cyl->ClosestPoint({1, 2, 10}).z, 4.0f, 1e-4f);  // radius 0.5 x 2
  EXPECT_NEAR(cyl->ClosestPoint({10, 2, 3}).x, 2.0f, 1e-4f);  // half height 0.5 x 2
}

TEST_F(PhysicsQueries, RaycastHitsTheNearestColliderAndSkipsTriggersUnlessAsked) {
  MakeBox("Volume", {0, 0, 3}, {2, 2, 1}, true);
  GameObject* wall = MakeBox("Wall", {0, 0, 0}, {2, 2, 1});
  GameObject* body = GameObject::Create("Body");
  body->transform().SetPosition({0, 0, -3});
  auto* rb = body->AddComponent<eng::Rigidbody>();
  rb->isKinematic = true;
  GameObject* part = GameObject::Create("Part", &body->transform());
  part->transform().SetLocalPosition({0, 3, 0});
  part->AddComponent<eng::SphereCollider>();

  eng::Physics::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 10}, {0, 0, -1}, 100, hit));
  EXPECT_EQ(&hit.collider->gameObject(), wall);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 10}, {0, 0, -1}, 100, hit, true));
  EXPECT_EQ(hit.collider->gameObject().name(), "Volume");
  EXPECT_FALSE(eng::Physics::Raycast({0, 0, 10}, {0, 0, -1}, 5, hit));
  // A compound child is told apart: the ray meets the part above the body.
  ASSERT_TRUE(eng::Physics::Raycast({0, 3, -10}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(&hit.collider->gameObject(), part);
  EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
}

// Impulse falloff: force x (1 - distance / radius) at the closest point, away from the centre.
TEST_F(PhysicsQueries, ExplosionImpulseFallsOffWithDistanceToTheCollider) {
  struct Case {
    float gap;     // centre to the ball's surface
    float radius;  // explosion radius (0 = any distance)
    float expectedSpeed;
  };
  const Case cases[] = {
      {0.0f, 4.0f, 10.0f}, {1.0f, 4.0f, 7.5f}, {2.0f, 4.0f, 5.0f}, {4.5f, 4.0f, 0.0f}, {50.0f, 0.0f, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    eng::Engine::Reset();
    GameObject* ball = MakeBall("Ball", {0, 0, 0}, 1.0f);
    auto* rb = ball->GetComponent<eng::Rigidbody>();
    rb->useGravity = false;
    rb->mass = 2.0f;
    Frames(2);  // simulated from now on
    rb->AddExplosionForce(20.0f, {-(0.5f + c.gap), 0, 0}, c.radius, 0.0f);
    glm::vec3 v = rb->velocity();
    EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f);
    if (c.expectedSpeed > 0) {  // straight away from the centre
      EXPECT_GT(v.x, 0.99f * glm::length(v));
    }
  }
}

TEST_F(PhysicsQueries, ExplosionUpwardModifierTiltsThePushAndSkipsInactiveBodies) {
  GameObject* ball = MakeBall("Ball", {0, 0, 0}, 1.0f);
  auto* rb = ball->GetComponent<eng::Rigidbody>();
  rb->useGravity = false;
  Frames(2);
  // Centre 1.5 to the left of the ball's centre: the closest point is (-0.5, 0, 0); moved
  // down by 1, the centre pushes up and to the right at 45 degrees.
  rb->AddExplosionForce(10.0f, {-1.5f, 0, 0}, 0.0f, 1.0f);
  glm::vec3 v = rb->velocity();
  EXPECT_NEAR(v.x, v.y, 1e-3f);
  EXPECT_NEAR(glm::length(v), 10.0f, 1e-3f);
  // A negative modifier moves the centre up: a ball's own centre pushes it down.
  rb->SetVelocity({0, 0, 0});
  rb->SetAngularVelocity({0, 0, 0});
  rb->AddExplosionForce(10.0f, {0, 0, 0}, 1.0f, -1.0f);
  v = rb->velocity();
  EXPECT_NEAR(v.y, -10.0f, 1e-3f);
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);

  rb->SetVelocity({0, 0, 0});
  ball->SetActive(false);
  rb->AddExplosionForce(10.0f, {-1.5f, 0, 0}, 0.0f, 0.0f);
  ball->SetActive(true);
  Frames(1);
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsQueries, ValuesGivenBeforeTheFirstStepAreKept) {
  GameObject* ball = MakeBall("Ball", {0, 0, 0}, 1.0f);
  auto* rb = ball->GetComponent<eng::Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  rb->AddImpulse({0, 2, 0});
  EXPECT_EQ(rb->velocity(), glm::vec3(1, 2, 0));  // what it will start with
  Frames(1);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
}

TEST_F(PhysicsQueries, TemplateFieldsReachTheComponents) {
  eng::Resources::SetAssetsDir(Fixtures("physics"));
  GameObject* go = eng::Templates::Instantiate("Prefabs/Physics Body");
  ASSERT_NE(go, nullptr) << eng::Templates::LastError();
  auto* rb = go->GetComponent<eng::Rigidbody>();
  EXPECT_EQ(rb->mass, 2.5f);
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_EQ(rb->angularDrag, 0.1f);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_TRUE(rb->freezePositionX && rb->freezePositionY && rb->freezePositionZ && rb->freezeRotation);
  EXPECT_FALSE(rb->continuous);
  auto* sphere = go->GetComponent<eng::SphereCollider>();
  EXPECT_TRUE(sphere->isTrigger);
  EXPECT_EQ(sphere->center, glm::vec3(0, 1, 0));
  EXPECT_EQ(sphere->radius, 0.75f);
  EXPECT_EQ(sphere->friction, 0.2f);
  EXPECT_EQ(sphere->restitution, 0.6f);
  EXPECT_EQ(go->GetComponent<eng::BoxCollider>()->size, glm::vec3(1, 2, 3));
  auto* cap = go->GetComponent<eng::CapsuleCollider>();
  EXPECT_EQ(cap->height, 3.0f);
  EXPECT_EQ(cap->direction, 0);
  EXPECT_EQ(go->GetComponent<eng::CylinderCollider>()->radius, 0.3f);

  EXPECT_EQ(eng::Templates::Instantiate("Prefabs/Broken Body"), nullptr);
  EXPECT_NE(eng::Templates::LastError().find("Broken Body"), std::string::npos);
  EXPECT_NE(eng::Templates::LastError().find("radius"), std::string::npos);
}

}  // namespace
}  // namespace mf::test
