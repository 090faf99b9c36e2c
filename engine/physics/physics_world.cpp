// The Bullet world: its configuration, the pair filter and material rules, gravity, and the
// fixed step that the engine calls (catch up with the scene, step, deliver the events).
// Building bodies is in physics_bodies.cpp, stepping in physics_step.cpp, contact and
// trigger events in physics_contacts.cpp, tracking components in physics_tracking.cpp.
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "engine/core/log.h"
#include "engine/physics/sleep_delay.h"
#include "engine/physics/sphere_pair_algorithm.h"
#include "engine/physics/world_internal.h"

namespace eng {

namespace {

PhysicsWorld* g_current = nullptr;
glm::vec3 g_gravity(0.0f, -9.81f, 0.0f);

// Which pairs Bullet looks at: exactly those that can push or report something.
bool PairWanted(const Body& a, const Body& b) {
  if (a.noCollision || b.noCollision) return false;
  if (a.rbId && a.rbId == b.rbId) return false;  // parts of one rigid body
  if (a.trigger || b.trigger) return a.hasRb || b.hasRb;
  return a.dynamic || b.dynamic;
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Body* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Body* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    return PairWanted(*a, *b);
  }
};

// Materials combine by their average, per collider (compound children included).
float ColliderFriction(const btCollisionObject* o, int index) {
  Collider::Impl* c = ColliderAt(BodyOf(o), index);
  return c ? c->owner->friction : o->getFriction();
}
float ColliderRestitution(const btCollisionObject* o, int index) {
  Collider::Impl* c = ColliderAt(BodyOf(o), index);
  return c ? c->owner->restitution : o->getRestitution();
}
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  const btCollisionObject* o0 = w0->getCollisionObject();
  const btCollisionObject* o1 = w1->getCollisionObject();
  cp.m_combinedFriction = 0.5f * (ColliderFriction(o0, index0) + ColliderFriction(o1, index1));
  cp.m_combinedRestitution = 0.5f * (ColliderRestitution(o0, index0) + ColliderRestitution(o1, index1));
  return true;
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getRestitution() + b->getRestitution());
}

}  // namespace

// ---- State ----

PhysicsWorld::State::State() {
  // Sphere pairs are worked out exactly, with a persistent contact (see sphere_pair_algorithm.h).
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, SpherePairCreateFunc());
  world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
  world->setGravity(ToBt(g_gravity));
  world->setForceUpdateAllAabbs(false);  // resting bodies keep their boxes; moved statics are updated by hand
  filter = std::make_unique<PairFilter>();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  gContactAddedCallback = CombineMaterials;
  gCalculateCombinedFrictionCallback = AverageFriction;
  gCalculateCombinedRestitutionCallback = AverageRestitution;
}

PhysicsWorld::State::~State() {
  for (auto& b : bodies)
    if (b->object) world->removeRigidBody(b->object.get());
  bodies.clear();
  world.reset();
  gContactAddedCallback = nullptr;
  gCalculateCombinedFrictionCallback = btManifoldResult::calculateCombinedFriction;
  gCalculateCombinedRestitutionCallback = btManifoldResult::calculateCombinedRestitution;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {
  state_->substeps = substeps;
  g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
  if (g_current == this) g_current = nullptr;
  // Components that outlive the world (none after a reset) forget their Bullet side.
  for (auto& c : state_->colliders) c->owner->impl_ = nullptr;
  for (auto& r : state_->rbs) r->owner->impl_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_current; }

void PhysicsWorld::FixedStep(float dt) {
  state_->substeps = substeps;
  state_->sleepLinear = sleepLinear;
  state_->sleepAngular = sleepAngular;
  state_->world->getSolverInfo().m_numIterations = solverIterations;
  ScopedSleepDelay delay(sleepDelay);
  state_->Step(dt, stats_);
  state_->DiffAndDeliver(stats_);
}

void PhysicsWorld::Sync() {
  state_->SyncStructure();
  state_->SyncStatics();
}

// ---- gravity ----

namespace Physics {
glm::vec3 gravity() { return g_gravity; }
void SetGravity(const glm::vec3& g) {
  g_gravity = g;
  if (PhysicsWorld* w = PhysicsWorld::Current()) {
    auto& s = w->state();
    s.world->setGravity(ToBt(g));
    for (auto& b : s.bodies)
      if (b->kind == Body::Kind::Rigid && b->dynamic && b->rb->owner->useGravity) {
        b->object->setGravity(ToBt(g));
        b->object->activate(true);
      }
  }
}
double lastStepMs() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->stats().stepMs : 0.0;
}
}  // namespace Physics

}  // namespace eng
