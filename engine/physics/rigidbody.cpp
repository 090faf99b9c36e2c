// Rigidbody: velocities, forces and impulses on the Bullet body; values given before the
// body exists (an object enabled this frame) are kept and applied when it is built.
#include <algorithm>
#include <limits>

#include "engine/physics/world_internal.h"
#include "engine/resources/registry.h"

namespace eng {

namespace {

// Null until the body has been built. The methods below branch on this: with a body they act on
// Bullet at once, without one they store pending values in the Impl.
btRigidBody* BulletBody(const Rigidbody::Impl* impl) {
  return impl && impl->body && impl->body->object ? impl->body->object.get() : nullptr;
}

// The body's Impl, created on first use so that values given early are not lost.
Rigidbody::Impl& ImplOf(Rigidbody& rb) {
  // Track makes only the record, not the Bullet body, and sets impl_, which the next line relies
  // on.
  if (!rb.impl()) Engine::Get().System<PhysicsWorld>().Track(&rb);
  return *rb.impl();
}

// One for a free axis and zero for a frozen one, to be multiplied in component by component.
glm::vec3 FreezeMask(const Rigidbody& rb) {
  return glm::vec3(rb.freezePositionX ? 0.0f : 1.0f, rb.freezePositionY ? 0.0f : 1.0f,
                   rb.freezePositionZ ? 0.0f : 1.0f);
}

}  // namespace

// Asks for the current world instead of the engine system, so a late destruction does not create
// one. If the world went first, its destructor has already cleared impl_.
Rigidbody::~Rigidbody() {
  if (impl_)
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Untrack(this);
}

// On a later enable the record still exists and Track returns at once, since OnDisable only calls
// Leave.
void Rigidbody::OnEnable() { Engine::Get().System<PhysicsWorld>().Track(this); }
void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Leave(this);
}
void Rigidbody::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Leave(this);
}

glm::vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = BulletBody(impl_)) return ToGlm(b->getLinearVelocity());
  if (!impl_ || isKinematic) return glm::vec3(0.0f);
  // Not simulated yet: what it will start with.
  glm::vec3 v = impl_->hasPendingVelocity ? impl_->pendingVelocity : glm::vec3(0.0f);
  // The floor on mass keeps a zero mass from dividing by zero. Pending velocity 1 and impulse 4 on
  // a free axis with mass 2 read as 3; on a frozen axis the impulse adds nothing.
  return v + impl_->pendingImpulse * FreezeMask(*this) / std::max(mass, 1e-4f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  Impl& impl = ImplOf(*this);
  glm::vec3 masked = v * FreezeMask(*this);
  if (btRigidBody* b = BulletBody(&impl)) {
    if (isKinematic) return;
    b->setLinearVelocity(ToBt(masked));
    // Setting zero does not wake a sleeping body, so stopping something at rest leaves it asleep.
    if (masked != glm::vec3(0.0f)) b->activate(true);
    return;
  }
  impl.hasPendingVelocity = true;
  impl.pendingVelocity = masked;
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = BulletBody(impl_)) return ToGlm(b->getAngularVelocity());
  return impl_ && impl_->hasPendingAngular ? impl_->pendingAngular : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  Impl& impl = ImplOf(*this);
  // Rotation is frozen on all axes together, unlike position, which has a flag for each axis.
  glm::vec3 masked = freezeRotation ? glm::vec3(0.0f) : w;
  if (btRigidBody* b = BulletBody(&impl)) {
    if (isKinematic) return;
    b->setAngularVelocity(ToBt(masked));
    if (masked != glm::vec3(0.0f)) b->activate(true);
    return;
  }
  impl.hasPendingAngular = true;
  impl.pendingAngular = masked;
}

// Forces add up in the record until the next fixed step, which applies the sum in each substep and
// then clears it. A non-zero sum also keeps the step from being skipped as at rest.
void Rigidbody::AddForce(const glm::vec3& f) {
  if (isKinematic) return;
  ImplOf(*this).force += f;
}

void Rigidbody::AddImpulse(const glm::vec3& j) {
  if (isKinematic) return;
  Impl& impl = ImplOf(*this);
  if (btRigidBody* b = BulletBody(&impl)) {
    b->applyCentralImpulse(ToBt(j));
    b->activate(true);
    return;
  }
  impl.pendingImpulse += j;
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier) {
  if (isKinematic || !gameObject().activeInHierarchy()) return;
  Impl& impl = ImplOf(*this);
  // The point of the body's colliders nearest to the centre.
  glm::vec3 origin = transform().position();
  glm::vec3 point = origin;
  float best = std::numeric_limits<float>::max();
  bool found = false;
  // Keeps the nearest point over all colliders it is given; found tells a real result from the
  // starting value of best.
  auto consider = [&](const Collider* c) {
    glm::vec3 q = c->ClosestPoint(centre);
    float d = glm::length(q - centre);
    if (d < best) {
      best = d;
      point = q;
      found = true;
    }
  };
  // The attached colliders are used when there are any. Otherwise the hierarchy is searched, and
  // the attachedRigidbody test leaves out colliders that belong to another body.
  if (!impl.children.empty()) {
    for (const Collider::Impl* c : impl.children) consider(c->owner);
  } else {
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
      if (c->isActiveAndEnabled() && c->attachedRigidbody() == this) consider(c);
  }
  float distance = found ? best : glm::length(origin - centre);
  // A radius of zero or less means no range limit and, on the next line, no falloff.
  if (radius > 0.0f && distance > radius) return;
  // The push fades linearly to zero at the radius: force 10, radius 4 and distance 1 give 7.5.
  float magnitude = radius > 0.0f ? force * (1.0f - distance / radius) : force;
  // Lowering the source by a positive upwardsModifier tilts the push upwards. Only the direction
  // changes; distance and falloff still use the true centre.
  glm::vec3 from = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 dir = point - from;
  // The centre inside the body: push from the body's own centre outwards instead.
  if (glm::dot(dir, dir) < 1e-12f) dir = origin - from;
  // With no direction left, normalizing would divide by zero, so no push is given.
  if (glm::dot(dir, dir) < 1e-12f) return;
  glm::vec3 impulse = glm::normalize(dir) * magnitude;
  // This torque is about the object's position and serves only the pending case; with a body,
  // applyImpulse works out its own from the offset to the centre of mass.
  glm::vec3 torque = glm::cross(point - origin, impulse);
  if (btRigidBody* b = BulletBody(&impl)) {
    b->applyImpulse(ToBt(impulse), ToBt(point - ToGlm(b->getCenterOfMassPosition())));
    b->activate(true);
    return;
  }
  impl.pendingImpulse += impulse;
  impl.pendingTorqueImpulse += torque;
}

// A body that has not been built yet counts as not sleeping.
bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BulletBody(impl_);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = BulletBody(impl_)) b->activate(true);
}

// Without a body only the transform and the teleport flag are set, and the flag makes the next
// pose catch-up place the body outright.
void Rigidbody::MovePosition(const glm::vec3& world) {
  transform().SetPosition(world);
  Impl& impl = ImplOf(*this);
  impl.teleport = true;  // a jump, not a slide, for kinematic bodies too
  if (btRigidBody* b = BulletBody(&impl)) {
    // This has to come before the body's pose changes, because the neighbours to wake lie around
    // its old place.
    if (b->getActivationState() == ISLAND_SLEEPING) {
      // Whatever rested on it must notice it is gone.
      if (PhysicsWorld* w = PhysicsWorld::Current()) w->state().WakeAround(b);
    }
    btTransform t = b->getWorldTransform();
    t.setOrigin(ToBt(world));
    b->setWorldTransform(t);
    // The interpolation pose moves along with the world pose, so that Bullet does not take the
    // jump for motion.
    b->setInterpolationWorldTransform(t);
    b->activate(true);
    // Read back from the transform, as the step compares these with the transform's own values to
    // detect moves made by code.
    impl.syncPos = transform().position();
    impl.syncRot = transform().rotation();
    // Refreshes the broad phase box at once, so queries made before the next step look for the
    // body in its new place.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->state().world->updateSingleAabb(b);
  }
}

// Only the settings are registered; velocities, forces and pending values are not among the
// fields.
MF_REGISTER_COMPONENT(Rigidbody, Field("mass", &Rigidbody::mass), Field("drag", &Rigidbody::drag),
                      Field("angularDrag", &Rigidbody::angularDrag), Field("useGravity", &Rigidbody::useGravity),
                      Field("isKinematic", &Rigidbody::isKinematic),
                      Field("freezePositionX", &Rigidbody::freezePositionX),
                      Field("freezePositionY", &Rigidbody::freezePositionY),
                      Field("freezePositionZ", &Rigidbody::freezePositionZ),
                      Field("freezeRotation", &Rigidbody::freezeRotation), Field("continuous", &Rigidbody::continuous));

}  // namespace eng
