// Physics components on Bullet 3: one dynamics world stepped at the engine's fixed step
// (0.02 s). A Rigidbody makes its object simulated; Colliders on the object and on its
// descendants (down to the next Rigidbody) form its shape, several of them a compound.
// A Collider with no Rigidbody above it is static. A collider is solid or a trigger volume.
//
// Events, from diffing the world's contact pairs after each step, go to the components of
// the collider's object and of its rigid body's object, in the order the world reports them:
// OnCollisionEnter (needs a non-kinematic body in the pair), OnTriggerEnter/Exit (needs a
// rigid body on either side, kinematic counts). Physics events reach disabled components too.
// Deactivated, disabled or destroyed colliders leave the world without a leave event and
// enter afresh when they come back. Static colliders and kinematic bodies moved by code
// follow their transforms; dynamic bodies write their pose to their objects, and jump where
// code puts them. Scale counts: a ball's uniform scale is its diameter with a radius-0.5
// SphereCollider. Friction and restitution combine by their average. The world itself is
// engine/physics/physics_world.h. (The Bullet details stay in the .cpp files.)
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};
  float friction = 0.5f;
  float restitution = 0.0f;
  // The rigid body this collider belongs to (on its object or an ancestor), or nullptr.
  Rigidbody* attachedRigidbody() const;
  // Closest point on the collider's surface (or inside it) to a world point.
  virtual glm::vec3 ClosestPoint(const glm::vec3& world) const;
  // The world-space box around the collider, from its object's current transform.
  virtual Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_; }
  ~Collider() override;

 protected:
  friend class PhysicsWorld;
  Impl* impl_ = nullptr;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  glm::vec3 ClosestPoint(const glm::vec3& world) const override;
  Bounds bounds() const override;
};
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  glm::vec3 ClosestPoint(const glm::vec3& world) const override;
  Bounds bounds() const override;
};
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // 0 = x, 1 = y, 2 = z
  glm::vec3 ClosestPoint(const glm::vec3& world) const override;
  Bounds bounds() const override;
};
class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 1.0f;
  int direction = 1;
  glm::vec3 ClosestPoint(const glm::vec3& world) const override;
  Bounds bounds() const override;
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Position and rotation constraints (a frozen depth keeps balls in the puzzle's plane). A
  // body held on a plane turns only about the plane's normal (a ball rolls in the plane).
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotation = false;
  // Continuous collision: fast small bodies do not pass through thin walls.
  bool continuous = true;

  // Read before the first step (the body is built then), velocity() answers what the body
  // will start with.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  void AddForce(const glm::vec3& force);      // continuous force for the next step
  void AddImpulse(const glm::vec3& impulse);  // an instant change of momentum
  // Explosion as an impulse: no effect outside `radius` (0 = any distance); inside, falls off
  // linearly with the distance from the centre to the closest point of the body's collider,
  // applied at that point, pointing away from the centre moved down by `upwardsModifier`.
  void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier);
  bool IsSleeping() const;
  void WakeUp();
  // Moves the body (and its object) at once; for kinematic bodies and teleports.
  void MovePosition(const glm::vec3& world);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Impl;
  Impl* impl() const { return impl_; }
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  Impl* impl_ = nullptr;
};

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
};

// What OnCollisionEnter receives: the other side and where they touch.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other rigid body, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's, just before they met
};

namespace Physics {
glm::vec3 gravity();
void SetGravity(const glm::vec3& g);
// Every enabled collider touching or inside the sphere, trigger volumes included.
std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius);
struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};
// First collider hit along the ray (triggers included when asked).
bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit& hit,
             bool includeTriggers = false);
// Every collider hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                   bool includeTriggers = false);
// Brings the physics world up to date with the scene now (colliders added or removed,
// static colliders moved by code) without stepping; the queries above do this themselves.
void SyncTransforms();
// Milliseconds spent in the last physics step (for --stats and benchmarks).
double lastStepMs();
}  // namespace Physics

}  // namespace eng
