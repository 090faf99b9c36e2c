// Building and syncing bodies: the Bullet objects of the scene's colliders and rigid bodies,
// made, reshaped, moved and removed as the components change.
#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "engine/core/engine.h"
#include "engine/physics/world_internal.h"

namespace eng {

namespace {

constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
  const glm::vec3 s = k.scale;
  int d = std::clamp(k.direction, 0, 2);
  float radial = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  constexpr float kMin = 1e-4f;
  std::unique_ptr<btCollisionShape> shape;
  switch (k.kind) {
    case ShapeKind::Sphere: {
      float r = std::max(kMin, k.dims.x * std::max({s.x, s.y, s.z}));
      shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ShapeKind::Box: {
      glm::vec3 half = glm::max(glm::vec3(kMin), 0.5f * glm::abs(k.dims) * s);
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps the margin inside the box; thin walls need a thinner one.
      box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
      shape = std::move(box);
      break;
    }
    case ShapeKind::Capsule: {
      float r = std::max(kMin, k.dims.x * radial);
      float cyl = std::max(0.0f, k.height * s[d] - 2.0f * r);
      if (d == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (d == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else
        shape = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    case ShapeKind::Cylinder: {
      float r = std::max(kMin, k.dims.x * radial);
      float hh = std::max(kMin, 0.5f * k.height * s[d]);
      std::unique_ptr<btCylinderShape> cyl;
      if (d == 0)
        cyl = std::make_unique<btCylinderShapeX>(btVector3(hh, r, r));
      else if (d == 2)
        cyl = std::make_unique<btCylinderShapeZ>(btVector3(r, r, hh));
      else
        cyl = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
      cyl->setMargin(std::min(0.04f, 0.25f * std::min(r, hh)));
      shape = std::move(cyl);
      break;
    }
  }
  return shape;
}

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

// The shape's pose in its body's frame: the collider object's placement plus its centre.
btTransform ShapeOffset(const ShapeKey& k) {
  glm::vec3 origin = k.relPos + k.relRot * (k.center * k.scale);
  return btTransform(ToBt(k.relRot), ToBt(origin));
}

btTransform ObjectTransform(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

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
    case ShapeKind::Sphere:
      k.dims = glm::vec3(static_cast<const SphereCollider&>(c).radius);
      break;
    case ShapeKind::Box:
      k.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case ShapeKind::Capsule: {
      auto& p = static_cast<const CapsuleCollider&>(c);
      k.dims = glm::vec3(p.radius);
      k.height = p.height;
      k.direction = p.direction;
      break;
    }
    case ShapeKind::Cylinder: {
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
  SwapRemove(bodies, b->slot);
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
  if (c->trigger)
    b->object->setCollisionFlags(b->object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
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

// A rigid body's shape: its one solid collider's own shape when that sits at the body's
// origin, a compound of them otherwise, or a placeholder sphere that collides with nothing.
btCollisionShape* PhysicsWorld::State::BuildRigidShape(Rigidbody::Impl* rb, Body* b) {
  const auto& kids = rb->children;
  for (Collider::Impl* c : kids) c->body = b;
  bool plain = kids.size() == 1 && kids[0]->key.relPos == glm::vec3(0.0f) &&
               kids[0]->key.relRot == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && kids[0]->key.center == glm::vec3(0.0f);
  if (plain) {
    b->single = kids[0];
    kids[0]->child = -1;
    return kids[0]->shape.get();
  }
  if (kids.empty()) {
    b->ownShape = std::make_unique<btSphereShape>(0.5f);
    b->noCollision = true;
    return b->ownShape.get();
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(kids.size()));
  for (size_t i = 0; i < kids.size(); ++i) {
    compound->addChildShape(ShapeOffset(kids[i]->key), kids[i]->shape.get());
    kids[i]->child = static_cast<int>(i);
  }
  b->compound = true;
  b->children = kids;
  b->ownShape = std::move(compound);
  return b->ownShape.get();
}

namespace {

// The thinnest part decides how far a body may move in one step without a sweep.
float ThinnestHalf(const std::vector<Collider::Impl*>& kids) {
  float thinnest = std::numeric_limits<float>::max();
  for (Collider::Impl* c : kids) {
    btVector3 lo, hi;
    c->shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    thinnest = std::min(thinnest, std::min({half.x(), half.y(), half.z()}));
  }
  return thinnest;
}

}  // namespace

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
  btCollisionShape* shape = BuildRigidShape(rb, b);
  const auto& kids = rb->children;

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
    const float ccdRadius = ThinnestHalf(kids);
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
  ApplyPending(rb);

  // Triggers carried by this body follow it from now on.
  for (Collider::Impl* t : rb->triggers)
    if (t->body) FollowRigid(t->body);
}

// Velocities and impulses that code set before the body existed.
void PhysicsWorld::State::ApplyPending(Rigidbody::Impl* rb) {
  btRigidBody* body = rb->body->object.get();
  if (!rb->owner->isKinematic) {
    if (rb->hasPendingVelocity) body->setLinearVelocity(ToBt(rb->pendingVelocity));
    if (rb->hasPendingAngular) body->setAngularVelocity(ToBt(rb->pendingAngular));
    if (rb->pendingImpulse != glm::vec3(0.0f)) body->applyCentralImpulse(ToBt(rb->pendingImpulse));
    if (rb->pendingTorqueImpulse != glm::vec3(0.0f)) body->applyTorqueImpulse(ToBt(rb->pendingTorqueImpulse));
  }
  rb->hasPendingVelocity = rb->hasPendingAngular = false;
  rb->pendingImpulse = rb->pendingTorqueImpulse = glm::vec3(0.0f);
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
    SwapRemove(bodies, rb->body->slot);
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
  RbSettings s{r.mass,
               r.drag,
               r.angularDrag,
               r.useGravity,
               r.isKinematic,
               r.freezePositionX,
               r.freezePositionY,
               r.freezePositionZ,
               r.freezeRotation,
               r.continuous};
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

// Catches the Bullet side up with the components: rigid bodies that came or went, colliders
// that came, went, moved to another body or changed shape, then the rigid bodies' builds.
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

  for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(colliders[i].get());

  for (auto& rb : rbs) {
    if (!rb->live) continue;
    if (!rb->body)
      CreateRigid(rb.get());
    else if (rb->dirty)
      RebuildRigid(rb.get());
    else
      ApplySettings(rb.get());
  }
  retired.clear();
}

void PhysicsWorld::State::SyncCollider(Collider::Impl* c) {
  Collider& col = *c->owner;
  bool live = col.isActiveAndEnabled();
  Rigidbody::Impl* want = live ? BodyAbove(c) : nullptr;
  if (c->id && (!live || c->rb != want || c->trigger != col.isTrigger)) Detach(c, false);
  if (!live) return;
  ShapeKey key = KeyFor(col, want);
  if (!c->id) {
    Attach(c, want, key);
    return;
  }
  if (key != c->key) Reshape(c, key);
}

// A new shape in place of the old one.
void PhysicsWorld::State::Reshape(Collider::Impl* c, const ShapeKey& key) {
  changed = true;
  retired.push_back(std::move(c->shape));
  c->key = key;
  c->shape = MakeShape(key);
  if (c->rb && !c->trigger) {
    c->rb->dirty = true;  // rebuilt with its rigid body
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

}  // namespace eng
