// Tracking: the world's records of the collider and rigid body components it knows.
#include "engine/physics/world_internal.h"

namespace eng {

// The world owns the record and the collider holds a plain pointer to it. A second call does
// nothing, so tracking again is harmless.
void PhysicsWorld::Track(Collider* c) {
  if (c->impl_) return;
  auto impl = std::make_unique<Collider::Impl>();
  impl->owner = c;
  // Whatever fails the first three casts becomes a Cylinder, so a new collider type needs its own
  // test here.
  impl->kind = dynamic_cast<SphereCollider*>(c)    ? ShapeKind::Sphere
               : dynamic_cast<BoxCollider*>(c)     ? ShapeKind::Box
               : dynamic_cast<CapsuleCollider*>(c) ? ShapeKind::Capsule
                                                   : ShapeKind::Cylinder;
  // The slot is the record's index in the vector, so it is read before the push.
  impl->slot = state_->colliders.size();
  c->impl_ = impl.get();
  state_->colliders.push_back(std::move(impl));
}

// Detaches the collider but keeps its record, unlike Untrack.
void PhysicsWorld::Leave(Collider* c) {
  if (c->impl_) state_->Detach(c->impl_, true);
}

void PhysicsWorld::Untrack(Collider* c) {
  Collider::Impl* impl = c->impl_;
  if (!impl) return;
  state_->Detach(impl, true);
  SwapRemove(state_->colliders, impl->slot);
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

// Colliders that cached this body in found must forget it before the record goes, or they would
// keep a pointer to a removed one.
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
  SwapRemove(state_->rbs, impl->slot);
  rb->impl_ = nullptr;
}

}  // namespace eng
