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

  // Rigid bodies: kinematic ones head for their transforms, dynamic ones moved by code jump.
  std::vector<Rigidbody::Impl*> kinematic, dynamic;
  std::vector<Body*> carriedTriggers;
  for (auto& bp : bodies) {
    Body* b = bp.get();
    if (b->kind == Body::Kind::Trigger && b->rb) carriedTriggers.push_back(b);
    if (b->kind != Body::Kind::Rigid) continue;
    Rigidbody::Impl* rb = b->rb;
    btRigidBody* body = b->object.get();
    const Transform& t = rb->owner->transform();
    if (rb->owner->isKinematic) {
      rb->kinTo = ObjectTransform(t);
      if (rb->teleport) {
        rb->kinFrom = rb->kinTo;
        body->setWorldTransform(rb->kinTo);
        body->setInterpolationWorldTransform(rb->kinTo);
        world->updateSingleAabb(body);
        rb->teleport = false;
        changed = true;
      }
      if (!(rb->kinFrom == rb->kinTo)) changed = true;
      kinematic.push_back(rb);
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
      dynamic.push_back(rb);
    }
  }

  // A world at rest that nothing touched stays as it is: no need to step it.
  quiet = !changed;
  for (size_t k = 0; quiet && k < bodies.size(); ++k)
    if (bodies[k]->kind == Body::Kind::Rigid && bodies[k]->object->getActivationState() != ISLAND_SLEEPING) quiet = false;
  changed = false;
  if (quiet) {
    stats.bulletMs = stats.diffMs = 0.0;
    stats.awakeBodies = 0;
    stats.bodies = static_cast<int>(bodies.size());
    stats.stepMs = MsSince(t0);
    return;
  }

  records.clear();
  freshPairs.clear();
  rawKeys.clear();
  earlyRecords = 0;
  seq = 0;
  auto tb = Clock::now();
  double gatherMs = 0.0;
  const int n = std::max(1, substeps);
  const float h = dt / n;
  for (int i = 0; i < n; ++i) {
    float f = float(i + 1) / n;
    for (Rigidbody::Impl* rb : kinematic) {
      if (rb->kinFrom.getOrigin() == rb->kinTo.getOrigin() && rb->kinFrom.getRotation() == rb->kinTo.getRotation())
        continue;
      btTransform mid;
      mid.setOrigin(rb->kinFrom.getOrigin().lerp(rb->kinTo.getOrigin(), f));
      mid.setRotation(rb->kinFrom.getRotation().slerp(rb->kinTo.getRotation(), f));
      btRigidBody* body = rb->body->object.get();
      body->activate(true);
      body->setWorldTransform(mid);
    }
    for (Rigidbody::Impl* rb : dynamic) {
      rb->preVelocity = ToGlm(rb->body->object->getLinearVelocity());
      if (rb->force != glm::vec3(0.0f)) {
        rb->body->object->applyCentralForce(ToBt(rb->force));
        rb->body->object->activate(true);
      }
    }
    for (Body* b : carriedTriggers) {
      FollowRigid(b);
      world->updateSingleAabb(b->object.get());
    }
    world->stepSimulation(h, 0, h);
    auto tg = Clock::now();
    Gather(i == n - 1);
    gatherMs += MsSince(tg);
  }
  stats.bulletMs = MsSince(tb) - gatherMs;
  for (Rigidbody::Impl* rb : kinematic) rb->kinFrom = rb->kinTo;
  for (Rigidbody::Impl* rb : dynamic) rb->force = glm::vec3(0.0f);
  for (Body* b : carriedTriggers) FollowRigid(b);

  // Dynamic bodies move their objects.
  int awake = 0;
  for (Rigidbody::Impl* rb : dynamic) {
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
  stats.awakeBodies = awake;
  stats.bodies = static_cast<int>(bodies.size());

  stats.diffMs = gatherMs;
  stats.stepMs = MsSince(t0);
}

}  // namespace eng
