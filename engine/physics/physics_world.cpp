// The Bullet world: building bodies from the scene's components, stepping, writing poses
// back, and turning the touching pairs of each step into contact and trigger events.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "engine/core/log.h"
#include "engine/physics/sleep_delay.h"
#include "engine/physics/sphere_pair_algorithm.h"
#include "engine/physics/world_internal.h"

namespace eng {

namespace {

PhysicsWorld* g_current = nullptr;
glm::vec3 g_gravity(0.0f, -9.81f, 0.0f);

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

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

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
  const glm::vec3 s = k.scale;
  int d = std::clamp(k.direction, 0, 2);
  float radial = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  constexpr float kMin = 1e-4f;
  std::unique_ptr<btCollisionShape> shape;
  switch (k.kind) {
    case 0: {
      float r = std::max(kMin, k.dims.x * std::max({s.x, s.y, s.z}));
      shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case 1: {
      glm::vec3 half = glm::max(glm::vec3(kMin), 0.5f * glm::abs(k.dims) * s);
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps the margin inside the box; thin walls need a thinner one.
      box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
      shape = std::move(box);
      break;
    }
    case 2: {
      float r = std::max(kMin, k.dims.x * radial);
      float cyl = std::max(0.0f, k.height * s[d] - 2.0f * r);
      if (d == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (d == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else shape = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    default: {
      float r = std::max(kMin, k.dims.x * radial);
      float hh = std::max(kMin, 0.5f * k.height * s[d]);
      std::unique_ptr<btCylinderShape> cyl;
      if (d == 0) cyl = std::make_unique<btCylinderShapeX>(btVector3(hh, r, r));
      else if (d == 2) cyl = std::make_unique<btCylinderShapeZ>(btVector3(r, r, hh));
      else cyl = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
      cyl->setMargin(std::min(0.04f, 0.25f * std::min(r, hh)));
      shape = std::move(cyl);
      break;
    }
  }
  return shape;
}

// The shape's pose in its body's frame: the collider object's placement plus its centre.
btTransform ShapeOffset(const ShapeKey& k) {
  glm::vec3 origin = k.relPos + k.relRot * (k.center * k.scale);
  return btTransform(ToBt(k.relRot), ToBt(origin));
}

btTransform ObjectTransform(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Bullet's damping multiplies velocity by (1 - d)^dt; a drag of k slows by 1 / (1 + k * dt)
// per fixed step, as the engines that games of this kind are tuned on do.
float DampingFor(float drag, float fixedDt) {
  if (drag <= 0.0f) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * fixedDt, -1.0f / fixedDt), 0.0f, 1.0f);
}

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    return true;
  }
};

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

bool PhysicsWorld::State::Present(uint32_t id) const {
  auto it = byId.find(id);
  return it != byId.end() && it->second->owner->isActiveAndEnabled();
}

Rigidbody::Impl* PhysicsWorld::State::FindRb(const Transform& t) {
  if (liveRbsEpoch != rbEpoch) {
    liveRbs.clear();
    for (auto& rb : rbs)
      if (rb->live) liveRbs[&rb->owner->transform()] = rb.get();
    liveRbsEpoch = rbEpoch;
  }
  for (const Transform* p = &t; p; p = p->parent()) {
    auto it = liveRbs.find(p);
    if (it != liveRbs.end()) return it->second;
  }
  return nullptr;
}

// The nearest live rigid body on the collider's object or above it.
Rigidbody::Impl* PhysicsWorld::State::BodyAbove(Collider::Impl* c) {
  const Transform& t = c->owner->transform();
  // A body on the collider's own object is the nearest whatever the parents do.
  if (c->found && c->found->live && &c->found->owner->transform() == &t) return c->found;
  bool same = c->chainEpoch == rbEpoch;
  size_t k = 0;
  for (const Transform* p = &t; p && same; p = p->parent(), ++k) same = k < c->chain.size() && c->chain[k] == p;
  if (same && k == c->chain.size()) return c->found;
  c->chain.clear();
  for (const Transform* p = &t; p; p = p->parent()) c->chain.push_back(p);
  c->chainEpoch = rbEpoch;
  c->found = FindRb(t);
  return c->found;
}

ShapeKey PhysicsWorld::State::KeyFor(const Collider& c, const Rigidbody::Impl* rb) const {
  ShapeKey k;
  k.kind = c.impl()->kind;
  switch (k.kind) {
    case 0:
      k.dims = glm::vec3(static_cast<const SphereCollider&>(c).radius);
      break;
    case 1:
      k.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case 2: {
      auto& p = static_cast<const CapsuleCollider&>(c);
      k.dims = glm::vec3(p.radius);
      k.height = p.height;
      k.direction = p.direction;
      break;
    }
    default: {
      auto& y = static_cast<const CylinderCollider&>(c);
      k.dims = glm::vec3(y.radius);
      k.height = y.height;
      k.direction = y.direction;
      break;
    }
  }
  k.center = c.center;
  const Transform& t = c.transform();
  k.scale = glm::abs(t.lossyScale());
  if (rb && &rb->owner->transform() != &t) {
    // Placement relative to the body from the local transforms in between, so that the
    // key does not change as the body moves.
    const Transform* top = &rb->owner->transform();
    glm::mat4 m(1.0f);
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* p = &t; p && p != top; p = p->parent()) {
      m = p->localMatrix() * m;
      q = p->localRotation() * q;
    }
    k.relPos = glm::abs(top->lossyScale()) * glm::vec3(m[3]);
    k.relRot = q;
  }
  return k;
}

Body* PhysicsWorld::State::NewBody(Body::Kind kind) {
  auto b = std::make_unique<Body>();
  b->kind = kind;
  b->slot = bodies.size();
  Body* raw = b.get();
  bodies.push_back(std::move(b));
  return raw;
}

void PhysicsWorld::State::AddToWorld(Body* b) {
  b->object->setUserPointer(b);
  world->addRigidBody(b->object.get(), kGroup, kMask);
}

void PhysicsWorld::State::WakeAround(const btVector3& lo, const btVector3& hi) {
  WakeCallback cb;
  btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(lo - pad, hi + pad, cb);
}

void PhysicsWorld::State::WakeAround(const btCollisionObject* o) {
  if (!o || !o->getCollisionShape()) return;
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  WakeAround(lo, hi);
}

void PhysicsWorld::State::RemoveBody(Body* b) {
  if (b->object) {
    world->removeRigidBody(b->object.get());
    WakeAround(b->object.get());  // what rested on it falls
  }
  size_t slot = b->slot;
  if (slot != bodies.size() - 1) {
    bodies[slot] = std::move(bodies.back());
    bodies[slot]->slot = slot;
  }
  bodies.pop_back();
}

// Places a static or trigger body where its collider's object is now.
void PhysicsWorld::State::PlaceOwnBody(Body* b) {
  Collider::Impl* c = b->single;
  if (b->rb) {
    FollowRigid(b);
    return;
  }
  const Transform& t = c->owner->transform();
  b->objPos = t.position();
  b->objRot = t.rotation();
  btTransform tr = btTransform(ToBt(b->objRot), ToBt(b->objPos)) * ShapeOffset(c->key);
  b->object->setWorldTransform(tr);
  b->object->setInterpolationWorldTransform(tr);
}

void PhysicsWorld::State::FollowRigid(Body* b) {
  Rigidbody::Impl* rb = b->rb;
  btTransform host = rb->body ? rb->body->object->getWorldTransform() : ObjectTransform(rb->owner->transform());
  btTransform tr = host * b->single->offset;
  b->object->setWorldTransform(tr);
  b->object->setInterpolationWorldTransform(tr);
}

void PhysicsWorld::State::Attach(Collider::Impl* c, Rigidbody::Impl* rb, const ShapeKey& key) {
  changed = true;
  c->id = nextColliderId++;
  byId[c->id] = c;
  c->rb = rb;
  c->trigger = c->owner->isTrigger;
  c->key = key;
  c->shape = MakeShape(key);
  c->child = -1;
  if (c->trigger && rb) rb->triggers.push_back(c);
  if (!c->trigger && rb) {
    rb->children.push_back(c);
    rb->dirty = true;
    c->body = nullptr;
    return;
  }
  Body* b = NewBody(c->trigger ? Body::Kind::Trigger : Body::Kind::Static);
  b->single = c;
  b->rb = rb;
  b->trigger = c->trigger;
  b->hasRb = rb != nullptr;
  b->rbId = rb ? rb->rbId : 0;
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c->shape.get());
  info.m_friction = c->owner->friction;
  info.m_restitution = c->owner->restitution;
  b->object = std::make_unique<btRigidBody>(info);
  if (c->trigger) b->object->setCollisionFlags(b->object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (rb) {
    // Carried by a rigid body: a kinematic object that never sleeps, so that its pairs with
    // resting objects keep being looked at.
    c->offset = ShapeOffset(key);
    b->object->setCollisionFlags((b->object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                 ~btCollisionObject::CF_STATIC_OBJECT);
  }
  c->body = b;
  PlaceOwnBody(b);
  AddToWorld(b);
  if (rb) b->object->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::State::Detach(Collider::Impl* c, bool rebuildNow) {
  if (!c->id) return;
  changed = true;
  byId.erase(c->id);
  c->id = 0;
  if (Rigidbody::Impl* rb = c->rb; rb && !c->trigger) {
    auto& list = rb->children;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    rb->dirty = true;
    if (rebuildNow && rb->body) RebuildRigid(rb);
  } else {
    if (Rigidbody::Impl* carrier = c->rb) {
      auto& list = carrier->triggers;
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
    if (c->body) RemoveBody(c->body);
  }
  if (c->shape) retired.push_back(std::move(c->shape));
  if (rebuildNow) retired.clear();
  c->body = nullptr;
  c->rb = nullptr;
  c->child = -1;
}

void PhysicsWorld::State::CreateRigid(Rigidbody::Impl* rb) {
  changed = true;
  Rigidbody& r = *rb->owner;
  Body* b = NewBody(Body::Kind::Rigid);
  b->rb = rb;
  b->hasRb = true;
  b->rbId = rb->rbId;
  b->dynamic = !r.isKinematic;
  rb->body = b;
  rb->dirty = false;

  btCollisionShape* shape = nullptr;
  const auto& kids = rb->children;
  bool plain = kids.size() == 1 && kids[0]->key.relPos == glm::vec3(0.0f) &&
               kids[0]->key.relRot == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && kids[0]->key.center == glm::vec3(0.0f);
  float ccdRadius = 0.5f;
  if (plain) {
    shape = kids[0]->shape.get();
    b->single = kids[0];
    kids[0]->child = -1;
  } else if (kids.empty()) {
    b->ownShape = std::make_unique<btSphereShape>(0.5f);
    b->noCollision = true;
    shape = b->ownShape.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
    for (size_t i = 0; i < kids.size(); ++i) {
      compound->addChildShape(ShapeOffset(kids[i]->key), kids[i]->shape.get());
      kids[i]->child = static_cast<int>(i);
    }
    b->compound = true;
    b->children = kids;
    b->ownShape = std::move(compound);
    shape = b->ownShape.get();
  }
  for (Collider::Impl* c : kids) c->body = b;
  if (!kids.empty()) {
    // The thinnest part decides how far the body may move in one step without a sweep.
    ccdRadius = std::numeric_limits<float>::max();
    for (Collider::Impl* c : kids) {
      btVector3 lo, hi;
      c->shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 half = (hi - lo) * 0.5f;
      ccdRadius = std::min(ccdRadius, std::min({half.x(), half.y(), half.z()}));
    }
  }

  float mass = r.isKinematic ? 0.0f : std::max(r.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_friction = kids.empty() ? 0.5f : kids[0]->owner->friction;
  info.m_restitution = kids.empty() ? 0.0f : kids[0]->owner->restitution;
  b->object = std::make_unique<btRigidBody>(info);
  btRigidBody* body = b->object.get();
  int flags = body->getCollisionFlags();
  if (b->compound) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (r.isKinematic) flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
  body->setCollisionFlags(flags);

  btTransform pose = ObjectTransform(r.transform());
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);
  rb->kinFrom = rb->kinTo = pose;
  rb->syncPos = r.transform().position();
  rb->syncRot = r.transform().rotation();
  rb->teleport = false;
  if (!r.isKinematic && r.continuous && !kids.empty()) {
    // Moving less than its own thinnest half a step, a body cannot jump a wall however thin;
    // faster, Bullet sweeps a slightly smaller sphere along the move.
    body->setCcdMotionThreshold(ccdRadius);
    body->setCcdSweptSphereRadius(0.75f * ccdRadius);
  }
  // Small balls move slowly in metres per second: they rest at lower speeds than Bullet's
  // defaults (0.8, 1.0) would let them.
  body->setSleepingThresholds(sleepLinear, sleepAngular);
  rb->builtKinematic = r.isKinematic;
  rb->builtContinuous = r.continuous;
  rb->applied = RbSettings{};
  rb->applied.mass = -1.0f;  // whatever the settings are, apply them now
  AddToWorld(b);
  ApplySettings(rb);

  if (!r.isKinematic) {
    if (rb->hasPendingVelocity) body->setLinearVelocity(ToBt(rb->pendingVelocity));
    if (rb->hasPendingAngular) body->setAngularVelocity(ToBt(rb->pendingAngular));
    if (rb->pendingImpulse != glm::vec3(0.0f)) body->applyCentralImpulse(ToBt(rb->pendingImpulse));
    if (rb->pendingTorqueImpulse != glm::vec3(0.0f)) body->applyTorqueImpulse(ToBt(rb->pendingTorqueImpulse));
  }
  rb->hasPendingVelocity = rb->hasPendingAngular = false;
  rb->pendingImpulse = rb->pendingTorqueImpulse = glm::vec3(0.0f);

  // Triggers carried by this body follow it from now on.
  for (Collider::Impl* t : rb->triggers)
    if (t->body) FollowRigid(t->body);
}

void PhysicsWorld::State::DestroyRigid(Rigidbody::Impl* rb) {
  // Its colliders leave with it; they come back (as static ones, or on another body) at the
  // next catch-up if they are still enabled.
  std::vector<Collider::Impl*> carried = rb->children;
  carried.insert(carried.end(), rb->triggers.begin(), rb->triggers.end());
  for (Collider::Impl* c : carried) Detach(c, false);
  if (rb->body) RemoveBody(rb->body);
  rb->body = nullptr;
  rb->children.clear();
  rb->triggers.clear();
  rb->dirty = false;
  retired.clear();
}

void PhysicsWorld::State::RebuildRigid(Rigidbody::Impl* rb) {
  btRigidBody* old = rb->body ? rb->body->object.get() : nullptr;
  btVector3 v(0, 0, 0), w(0, 0, 0);
  btTransform pose;
  bool awake = true;
  if (old) {
    v = old->getLinearVelocity();
    w = old->getAngularVelocity();
    pose = old->getWorldTransform();
    awake = old->getActivationState() != ISLAND_SLEEPING;
    world->removeRigidBody(old);
    size_t slot = rb->body->slot;
    if (slot != bodies.size() - 1) {
      bodies[slot] = std::move(bodies.back());
      bodies[slot]->slot = slot;
    }
    bodies.pop_back();
    rb->body = nullptr;
  }
  glm::vec3 syncPos = rb->syncPos;
  glm::quat syncRot = rb->syncRot;
  btTransform kinFrom = rb->kinFrom;
  CreateRigid(rb);
  btRigidBody* body = rb->body->object.get();
  if (old) {
    if (!rb->owner->isKinematic) {
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      body->setLinearVelocity(v);
      body->setAngularVelocity(w);
      rb->syncPos = syncPos;
      rb->syncRot = syncRot;
    } else {
      rb->kinFrom = kinFrom;
    }
    world->updateSingleAabb(body);
    if (!awake) body->setActivationState(ISLAND_SLEEPING);
  }
  WakeAround(body);
}

void PhysicsWorld::State::ApplySettings(Rigidbody::Impl* rb) {
  Rigidbody& r = *rb->owner;
  RbSettings s{r.mass, r.drag, r.angularDrag, r.useGravity, r.isKinematic, r.freezePositionX, r.freezePositionY,
               r.freezePositionZ, r.freezeRotation, r.continuous};
  if (s == rb->applied) return;
  if (s.isKinematic != rb->builtKinematic || s.continuous != rb->builtContinuous) {
    RebuildRigid(rb);  // kinematic and dynamic bodies live in different lists of Bullet's
    return;
  }
  rb->applied = s;
  changed = true;
  btRigidBody* body = rb->body->object.get();
  if (s.isKinematic) return;
  float mass = std::max(s.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  body->getCollisionShape()->calculateLocalInertia(mass, inertia);
  body->setMassProps(mass, inertia);
  body->updateInertiaTensor();
  float dt = Engine::Get().time().fixedDeltaTime;
  body->setDamping(DampingFor(s.drag, dt), DampingFor(s.angularDrag, dt));
  btVector3 lin(s.fx ? 0.0f : 1.0f, s.fy ? 0.0f : 1.0f, s.fz ? 0.0f : 1.0f);
  body->setLinearFactor(lin);
  body->setLinearVelocity(body->getLinearVelocity() * lin);  // a frozen axis stops at once
  // A body held on a plane turns only about the plane's normal: turning about the other axes
  // would roll it off the plane, and the solver's fight with the frozen axis makes piles
  // jitter. In general a turn about an axis stays allowed while both other axes move freely.
  btVector3 ang(!s.fy && !s.fz, !s.fx && !s.fz, !s.fx && !s.fy);
  if (s.freezeRotation) ang.setZero();
  body->setAngularFactor(ang);
  body->setAngularVelocity(body->getAngularVelocity() * ang);
  if (s.useGravity) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(world->getGravity());
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::State::SyncStructure() {
  for (auto& rb : rbs) {
    bool live = rb->owner->isActiveAndEnabled();
    if (live != rb->live) {
      rb->live = live;
      ++rbEpoch;
    }
    if (rb->body && !live) DestroyRigid(rb.get());
    if (live && !rb->body) rb->rbId = nextRbId++;
  }

  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider::Impl* c = colliders[i].get();
    Collider& col = *c->owner;
    bool live = col.isActiveAndEnabled();
    Rigidbody::Impl* want = live ? BodyAbove(c) : nullptr;
    if (c->id && (!live || c->rb != want || c->trigger != col.isTrigger)) Detach(c, false);
    if (!live) continue;
    ShapeKey key = KeyFor(col, want);
    if (!c->id) {
      Attach(c, want, key);
      continue;
    }
    if (key == c->key) continue;
    // Reshaped: a new shape in place of the old one.
    changed = true;
    retired.push_back(std::move(c->shape));
    c->key = key;
    c->shape = MakeShape(key);
    if (c->rb && !c->trigger) {
      c->rb->dirty = true;
    } else if (Body* b = c->body) {
      world->removeRigidBody(b->object.get());
      WakeAround(b->object.get());
      b->object->setCollisionShape(c->shape.get());
      if (b->rb) c->offset = ShapeOffset(key);
      PlaceOwnBody(b);
      AddToWorld(b);
      if (b->rb) b->object->setActivationState(DISABLE_DEACTIVATION);
    }
  }

  for (auto& rb : rbs) {
    if (!rb->live) continue;
    if (!rb->body) CreateRigid(rb.get());
    else if (rb->dirty) RebuildRigid(rb.get());
    else ApplySettings(rb.get());
  }
  retired.clear();
}

// Static colliders and the triggers not carried by a body follow their transforms.
void PhysicsWorld::State::SyncStatics() {
  for (auto& bp : bodies) {
    Body* b = bp.get();
    if (b->kind == Body::Kind::Rigid || b->rb) continue;
    const Transform& t = b->single->owner->transform();
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    if (p == b->objPos && q == b->objRot) continue;
    changed = true;
    btVector3 lo0, hi0, lo1, hi1;
    b->object->getCollisionShape()->getAabb(b->object->getWorldTransform(), lo0, hi0);
    PlaceOwnBody(b);
    world->updateSingleAabb(b->object.get());
    b->object->getCollisionShape()->getAabb(b->object->getWorldTransform(), lo1, hi1);
    lo0.setMin(lo1);
    hi0.setMax(hi1);
    WakeAround(lo0, hi0);
  }
}

// ---- stepping ----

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

// Where and how a pair touches in a manifold, told for collider `ca` (body0's side).
PhysicsWorld::State::FreshPair PhysicsWorld::State::Capture(const btPersistentManifold* m, const Collider::Impl* ca,
                                                            const Collider::Impl* cb) const {
  const Body* a = BodyOf(m->getBody0());
  const Body* b = BodyOf(m->getBody1());
  const btScalar limit = m->getContactBreakingThreshold();
  FreshPair fp;
  fp.idA = ca->id;
  fp.idB = cb->id;
  for (int k = 0; k < m->getNumContacts(); ++k) {
    const btManifoldPoint& q = m->getContactPoint(k);
    if (q.getDistance() > limit || ColliderAt(a, q.m_index0) != ca || ColliderAt(b, q.m_index1) != cb) continue;
    ContactPoint cp;
    cp.point = 0.5f * (ToGlm(q.getPositionWorldOnA()) + ToGlm(q.getPositionWorldOnB()));
    cp.normal = ToGlm(q.m_normalWorldOnB);
    fp.points.push_back(cp);
  }
  // Velocities from before the internal step that brought them together.
  auto velocityOf = [](const Body* body, const btCollisionObject* o) {
    if (body->kind != Body::Kind::Rigid) return glm::vec3(0.0f);
    if (body->dynamic) return body->rb->preVelocity;
    return ToGlm(btRigidBody::upcast(o)->getLinearVelocity());
  };
  fp.relativeVelocity = velocityOf(a, m->getBody0()) - velocityOf(b, m->getBody1());
  return fp;
}

// Records the touching collider pairs of the latest internal step. After the last one every
// pair counts; after earlier ones only pairs that did not touch last step (a touch that
// starts and ends inside one fixed step still begins), and pairs of two resting objects,
// which cannot have changed, are skipped.
void PhysicsWorld::State::Gather(bool final) {
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (!points) continue;
    if (!final && !m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
    const Body* a = BodyOf(m->getBody0());
    const Body* b = BodyOf(m->getBody1());
    if (!a || !b) continue;
    const btScalar limit = m->getContactBreakingThreshold();
    uint64_t last = 0;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit) continue;  // a predicted contact, not a touch
      Collider::Impl* ca = ColliderAt(a, pt.m_index0);
      Collider::Impl* cb = ColliderAt(b, pt.m_index1);
      if (!ca || !cb || !ca->id || !cb->id || ca == cb) continue;
      uint32_t lo = std::min(ca->id, cb->id), hi = std::max(ca->id, cb->id);
      uint64_t key = (uint64_t(lo) << 32) | hi;
      if (key == last) continue;
      last = key;
      if (final) {
        records.push_back({key, seq++, -1, m, ca->id, cb->id});
        rawKeys.push_back(key);
      } else if (!std::binary_search(prevKeys.begin(), prevKeys.end(), key)) {
        records.push_back({key, seq++, static_cast<int32_t>(freshPairs.size()), nullptr, ca->id, cb->id});
        freshPairs.push_back(Capture(m, ca, cb));
        ++earlyRecords;
      }
    }
  }
}

namespace {

// The objects that hear about a collider's events: its own and its rigid body's.
std::vector<Ref<Component>> Listeners(const Collider::Impl& c) {
  std::vector<Ref<Component>> out;
  GameObject& go = c.owner->gameObject();
  for (auto& comp : go.components()) out.emplace_back(comp.get());
  if (c.rb && &c.rb->owner->gameObject() != &go)
    for (auto& comp : c.rb->owner->gameObject().components()) out.emplace_back(comp.get());
  return out;
}

}  // namespace

void PhysicsWorld::State::DiffAndDeliver(PhysicsWorld::Stats& stats) {
  auto t0 = Clock::now();
  stats.contactBegins = stats.triggerEnters = stats.triggerExits = 0;
  if (quiet) {
    stats.pairs = static_cast<int>(prevKeys.size());
    return;
  }
  // Nothing touched or let go: the same pairs in the same order as last step (a resting pile).
  bool same = earlyRecords == 0 && !lastHadEarly && rawKeys == lastRawKeys;
  lastHadEarly = earlyRecords > 0;
  lastRawKeys.swap(rawKeys);
  if (same) {
    stats.pairs = static_cast<int>(prevKeys.size());
    stats.diffMs += MsSince(t0);
    return;
  }
  // One record per pair, its first report first.
  std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    return a.key != b.key ? a.key < b.key : a.seq < b.seq;
  });
  records.erase(std::unique(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.key == b.key; }),
                records.end());
  struct Event {
    uint32_t seq;
    uint32_t idA, idB;
    int32_t fresh;
    bool exit;
  };
  std::vector<Event> exits, begins;
  // Walk both sorted key lists at once.
  size_t i = 0, j = 0;
  while (i < records.size() || j < prevKeys.size()) {
    if (j == prevKeys.size() || (i < records.size() && records[i].key < prevKeys[j])) {
      Record& r = records[i++];
      if (r.fresh < 0 && r.manifold) {
        // Seen first after the last internal step: its manifold is still there to read.
        Collider::Impl* ca = byId[r.idA];
        Collider::Impl* cb = byId[r.idB];
        r.fresh = static_cast<int32_t>(freshPairs.size());
        freshPairs.push_back(Capture(r.manifold, ca, cb));
      }
      begins.push_back({r.seq, r.idA, r.idB, r.fresh, false});
    } else if (i == records.size() || prevKeys[j] < records[i].key) {
      exits.push_back({prevSeq[j], uint32_t(prevKeys[j] >> 32), uint32_t(prevKeys[j]), -1, true});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  prevKeys.resize(records.size());
  prevSeq.resize(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    prevKeys[k] = records[k].key;
    prevSeq[k] = records[k].seq;
  }
  auto bySeq = [](const Event& x, const Event& y) { return x.seq < y.seq; };
  std::sort(exits.begin(), exits.end(), bySeq);
  std::sort(begins.begin(), begins.end(), bySeq);
  stats.diffMs += MsSince(t0);
  stats.pairs = static_cast<int>(records.size());

  // Leaves first (they tell of the state before the step), then begins in world order. Each
  // event checks again that both colliders are still in the world: an earlier handler may
  // have taken one away.
  auto deliver = [&](const Event& e) {
    if (!Present(e.idA) || !Present(e.idB)) return;
    Collider::Impl* a = byId[e.idA];
    Collider::Impl* b = byId[e.idB];
    bool trigger = a->trigger || b->trigger;
    if (e.exit && !trigger) return;  // touching ends without an event
    if (trigger) {
      if (!a->rb && !b->rb) return;
      if (e.exit) ++stats.triggerExits;
      else ++stats.triggerEnters;
      for (int side = 0; side < 2; ++side) {
        uint32_t selfId = side ? e.idB : e.idA, otherId = side ? e.idA : e.idB;
        if (!Present(selfId) || !Present(otherId)) return;
        Collider::Impl* self = byId[selfId];
        for (Ref<Component>& l : Listeners(*self)) {
          if (!Present(otherId)) return;
          Collider* other = byId[otherId]->owner;
          if (Component* comp = l.get()) {
            if (e.exit) comp->OnTriggerExit(*other);
            else comp->OnTriggerEnter(*other);
          }
        }
      }
      return;
    }
    bool aDynamic = a->rb && !a->rb->owner->isKinematic, bDynamic = b->rb && !b->rb->owner->isKinematic;
    if (!aDynamic && !bDynamic) return;
    ++stats.contactBegins;
    const FreshPair* fp = e.fresh >= 0 ? &freshPairs[e.fresh] : nullptr;
    for (int side = 0; side < 2; ++side) {
      uint32_t selfId = side ? e.idB : e.idA, otherId = side ? e.idA : e.idB;
      if (!Present(selfId) || !Present(otherId)) return;
      Collider::Impl* self = byId[selfId];
      Collider::Impl* other = byId[otherId];
      Collision col;
      col.collider = other->owner;
      col.rigidbody = other->rb ? other->rb->owner : nullptr;
      col.gameObject = &other->owner->gameObject();
      if (fp) {
        col.contacts = fp->points;
        col.relativeVelocity = fp->relativeVelocity;
        if (side) {
          for (ContactPoint& p : col.contacts) p.normal = -p.normal;
          col.relativeVelocity = -col.relativeVelocity;
        }
      }
      for (Ref<Component>& l : Listeners(*self)) {
        if (!Present(otherId) || !Present(selfId)) return;
        if (Component* comp = l.get()) comp->OnCollisionEnter(col);
      }
    }
  };
  for (const Event& e : exits) deliver(e);
  for (const Event& e : begins) deliver(e);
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

void PhysicsWorld::Track(Collider* c) {
  if (c->impl_) return;
  auto impl = std::make_unique<Collider::Impl>();
  impl->owner = c;
  impl->kind = dynamic_cast<SphereCollider*>(c)    ? 0
               : dynamic_cast<BoxCollider*>(c)     ? 1
               : dynamic_cast<CapsuleCollider*>(c) ? 2
                                                   : 3;
  impl->slot = state_->colliders.size();
  c->impl_ = impl.get();
  state_->colliders.push_back(std::move(impl));
}

void PhysicsWorld::Leave(Collider* c) {
  if (c->impl_) state_->Detach(c->impl_, true);
}

void PhysicsWorld::Untrack(Collider* c) {
  Collider::Impl* impl = c->impl_;
  if (!impl) return;
  state_->Detach(impl, true);
  auto& list = state_->colliders;
  size_t slot = impl->slot;
  if (slot != list.size() - 1) {
    list[slot] = std::move(list.back());
    list[slot]->slot = slot;
  }
  list.pop_back();
  c->impl_ = nullptr;
}

void PhysicsWorld::Track(Rigidbody* rb) {
  if (rb->impl_) return;
  auto impl = std::make_unique<Rigidbody::Impl>();
  impl->owner = rb;
  impl->slot = state_->rbs.size();
  rb->impl_ = impl.get();
  state_->rbs.push_back(std::move(impl));
}

void PhysicsWorld::Leave(Rigidbody* rb) {
  if (rb->impl_) state_->DestroyRigid(rb->impl_);
}

void PhysicsWorld::Untrack(Rigidbody* rb) {
  Rigidbody::Impl* impl = rb->impl_;
  if (!impl) return;
  state_->DestroyRigid(impl);
  ++state_->rbEpoch;
  for (auto& c : state_->colliders)
    if (c->found == impl) {
      c->found = nullptr;
      c->chainEpoch = 0;
    }
  auto& list = state_->rbs;
  size_t slot = impl->slot;
  if (slot != list.size() - 1) {
    list[slot] = std::move(list.back());
    list[slot]->slot = slot;
  }
  list.pop_back();
  rb->impl_ = nullptr;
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
