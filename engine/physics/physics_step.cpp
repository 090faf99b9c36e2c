// Stepping: kinematic bodies slide to their transforms, code-moved dynamic ones jump, Bullet
// steps in substeps (touching pairs gathered after each), and dynamic bodies move their
// objects.
#include <algorithm>

#include "engine/physics/world_internal.h"

namespace eng {

void PhysicsWorld::State::Step(float dt, PhysicsWorld::Stats& stats) {
  auto t0 = Clock::now();
  SyncStructure();
  SyncStatics();
  Movers movers = CatchUpPoses();

  // A world at rest that nothing touched stays as it is: no need to step it.
  quiet = AtRest();
  changed = false;
  if (quiet) {
    stats.bulletMs = stats.diffMs = 0.0;
    stats.awakeBodies = 0;
    stats.bodies = static_cast<int>(bodies.size());
    stats.stepMs = MsSince(t0);
    return;
  }

  auto tb = Clock::now();
  const double gatherMs = RunSubsteps(dt, movers);
  stats.bulletMs = MsSince(tb) - gatherMs;
  stats.awakeBodies = WritePosesBack(movers);
  stats.bodies = static_cast<int>(bodies.size());
  stats.diffMs = gatherMs;
  stats.stepMs = MsSince(t0);
}

// Rigid bodies: kinematic ones head for their transforms, dynamic ones moved by code jump.
PhysicsWorld::State::Movers PhysicsWorld::State::CatchUpPoses() {
  Movers m;
  for (auto& bp : bodies) {
    Body* b = bp.get();
    if (b->kind == Body::Kind::Trigger && b->rb) m.carriedTriggers.push_back(b);
    if (b->kind != Body::Kind::Rigid) continue;
    Rigidbody::Impl* rb = b->rb;
    btRigidBody* body = b->object.get();
    const Transform& t = rb->owner->transform();
    if (rb->owner->isKinematic) {
      rb->kinTo = ObjectTransform(t);
      // Bullet wakes what a moving kinematic body still touches, but a pin that leaves a
      // sleeping ball in one step would leave it hanging in the air: wake what lies where
      // it was.
      if (!(rb->kinFrom == rb->kinTo)) WakeAround(body);
      if (rb->teleport) {
        rb->kinFrom = rb->kinTo;
        body->setWorldTransform(rb->kinTo);
        body->setInterpolationWorldTransform(rb->kinTo);
        world->updateSingleAabb(body);
        rb->teleport = false;
        changed = true;
      }
      if (!(rb->kinFrom == rb->kinTo)) changed = true;
      m.kinematic.push_back(rb);
    } else {
      glm::vec3 p = t.position();
      glm::quat q = t.rotation();
      if (p != rb->syncPos || q != rb->syncRot || rb->teleport) {
        WakeAround(body);
        btTransform pose(ToBt(q), ToBt(p));
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
        world->updateSingleAabb(body);
        rb->syncPos = p;
        rb->syncRot = q;
        rb->teleport = false;
        changed = true;
      }
      if (rb->force != glm::vec3(0.0f)) changed = true;
      m.dynamic.push_back(rb);
    }
  }
  return m;
}

// Nothing changed since the last step and every rigid body sleeps.
bool PhysicsWorld::State::AtRest() const {
  if (changed) return false;
  for (const auto& b : bodies)
    if (b->kind == Body::Kind::Rigid && b->object->getActivationState() != ISLAND_SLEEPING) return false;
  return true;
}

// Bullet's internal steps, touching pairs gathered after each; answers the time spent
// gathering, in milliseconds.
double PhysicsWorld::State::RunSubsteps(float dt, const Movers& movers) {
  records.clear();
  freshPairs.clear();
  rawKeys.clear();
  earlyRecords = 0;
  seq = 0;
  double gatherMs = 0.0;
  const int n = std::max(1, substeps);
  const float h = dt / n;
  for (int i = 0; i < n; ++i) {
    float f = float(i + 1) / n;
    for (Rigidbody::Impl* rb : movers.kinematic) {
      if (rb->kinFrom.getOrigin() == rb->kinTo.getOrigin() && rb->kinFrom.getRotation() == rb->kinTo.getRotation())
        continue;
      btTransform mid;
      mid.setOrigin(rb->kinFrom.getOrigin().lerp(rb->kinTo.getOrigin(), f));
      mid.setRotation(rb->kinFrom.getRotation().slerp(rb->kinTo.getRotation(), f));
      btRigidBody* body = rb->body->object.get();
      body->activate(true);
      body->setWorldTransform(mid);
    }
    for (Rigidbody::Impl* rb : movers.dynamic) {
      rb->preVelocity = ToGlm(rb->body->object->getLinearVelocity());
      if (rb->force != glm::vec3(0.0f)) {
        rb->body->object->applyCentralForce(ToBt(rb->force));
        rb->body->object->activate(true);
      }
    }
    for (Body* b : movers.carriedTriggers) {
      FollowRigid(b);
      world->updateSingleAabb(b->object.get());
    }
    world->stepSimulation(h, 0, h);
    auto tg = Clock::now();
    Gather(i == n - 1);
    gatherMs += MsSince(tg);
  }
  for (Rigidbody::Impl* rb : movers.kinematic) rb->kinFrom = rb->kinTo;
  for (Rigidbody::Impl* rb : movers.dynamic) rb->force = glm::vec3(0.0f);
  for (Body* b : movers.carriedTriggers) FollowRigid(b);
  return gatherMs;
}

// Dynamic bodies that are awake move their objects; answers how many did.
int PhysicsWorld::State::WritePosesBack(const Movers& movers) {
  int awake = 0;
  for (Rigidbody::Impl* rb : movers.dynamic) {
    btRigidBody* body = rb->body->object.get();
    if (body->getActivationState() == ISLAND_SLEEPING) continue;
    ++awake;
    const btTransform& pose = body->getWorldTransform();
    Transform& t = rb->owner->transform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
    rb->syncPos = t.position();
    rb->syncRot = t.rotation();
  }
  return awake;
}

}  // namespace eng
