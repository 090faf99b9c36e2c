// Private to engine/physics/*.cpp: the Bullet side of the physics components.
//
// Every collider in the world has a presence id, fresh each time it enters the world; the
// touching pairs of a step are pairs of these ids. A Body is one Bullet object:
//   Rigid    a Rigidbody's btRigidBody; its solid colliders are its shape (one shape, or a
//            compound whose child i is children[i]);
//   Static   one solid collider with no rigid body above it (a btRigidBody of mass 0);
//   Trigger  one trigger collider (no contact response); when a rigid body is above it, it
//            follows that body.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/level_broadphase.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace eng {

struct Body;

enum class ShapeKind { Sphere, Box, Capsule, Cylinder };

// What a collider's Bullet shape was built from; a change rebuilds it.
struct ShapeKey {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 dims{0.0f};  // sphere/capsule/cylinder: radius in x; box: size
  float height = 0.0f;
  int direction = 1;
  glm::vec3 center{0.0f};
  glm::vec3 scale{1.0f};   // the collider object's world scale
  glm::vec3 relPos{0.0f};  // collider object in its rigid body's frame (world units)
  glm::quat relRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const ShapeKey&) const = default;
};

struct Collider::Impl {
  Collider* owner = nullptr;
  ShapeKind kind = ShapeKind::Sphere;  // of the component
  size_t slot = 0;                     // index in the world's collider list
  uint32_t id = 0;                     // presence id; 0 = not in the world
  Rigidbody::Impl* rb = nullptr;       // the rigid body it belongs to while in the world
  bool trigger = false;                // kind it entered the world with
  Body* body = nullptr;                // the Bullet object holding its shape (nullptr until built)
  int child = -1;                      // index in the body's compound, -1 = the body's whole shape
  ShapeKey key;
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset;  // triggers on a rigid body: pose in the body's frame
  // The rigid body found above it last time, valid while its chain of ancestors and the set
  // of live rigid bodies stay the same.
  std::vector<const Transform*> chain;
  uint64_t chainEpoch = 0;
  Rigidbody::Impl* found = nullptr;
};

struct RbSettings {
  float mass = 1.0f, drag = 0.0f, angularDrag = 0.05f;
  bool useGravity = true, isKinematic = false;
  bool fx = false, fy = false, fz = false, freezeRotation = false, continuous = true;
  bool operator==(const RbSettings&) const = default;
};

struct Rigidbody::Impl {
  Rigidbody* owner = nullptr;
  size_t slot = 0;
  bool live = false;  // active and enabled at the last catch-up
  uint32_t rbId = 0;  // fresh each time it enters the world
  Body* body = nullptr;
  std::vector<Collider::Impl*> children;  // solid colliders, in compound order
  std::vector<Collider::Impl*> triggers;  // trigger colliders it carries
  bool dirty = false;                     // children changed: rebuild the shape
  RbSettings applied;
  bool builtKinematic = false, builtContinuous = true;  // what the Bullet body was made as
  // Values set before the body exists; applied when it is built.
  bool hasPendingVelocity = false, hasPendingAngular = false;
  glm::vec3 pendingVelocity{0.0f}, pendingAngular{0.0f};
  glm::vec3 pendingImpulse{0.0f}, pendingTorqueImpulse{0.0f};
  glm::vec3 preVelocity{0.0f};  // before the latest internal step (what a contact began with)
  glm::vec3 force{0.0f};        // AddForce: applied on every internal step of the next step
  // Pose bookkeeping: dynamic bodies remember the object pose they last wrote, to spot code
  // moving them; kinematic bodies slide from `kinFrom` to their transform over a step.
  glm::vec3 syncPos{0.0f};
  glm::quat syncRot{1.0f, 0.0f, 0.0f, 0.0f};
  btTransform kinFrom, kinTo;
  bool teleport = true;
};

struct Body {
  enum class Kind { Rigid, Static, Trigger };
  Kind kind = Kind::Static;
  size_t slot = 0;
  std::unique_ptr<btRigidBody> object;
  std::unique_ptr<btCollisionShape> ownShape;  // compound or placeholder (Rigid)
  Rigidbody::Impl* rb = nullptr;               // Rigid: its owner; Trigger: the body it follows
  Collider::Impl* single = nullptr;            // the one collider when the shape is not a compound
  std::vector<Collider::Impl*> children;       // compound children (Rigid)
  bool compound = false;
  // Pair filter flags.
  bool dynamic = false;  // a non-kinematic rigid body
  bool hasRb = false;    // a rigid body (kinematic counts) owns or carries it
  bool trigger = false;
  bool noCollision = false;  // a rigid body without solid colliders
  uint32_t rbId = 0;
  // Static and trigger bodies: the object pose last applied.
  glm::vec3 objPos{0.0f};
  glm::quat objRot{1.0f, 0.0f, 0.0f, 0.0f};
};

inline Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// The collider behind a Bullet object and a compound child index.
inline Collider::Impl* ColliderAt(const Body* b, int index) {
  if (!b) return nullptr;
  if (b->compound) return index >= 0 && index < static_cast<int>(b->children.size()) ? b->children[index] : nullptr;
  return b->single;
}

// Removes list[slot] by moving the last entry into its place; every entry knows its slot.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t slot) {
  if (slot != list.size() - 1) {
    list[slot] = std::move(list.back());
    list[slot]->slot = slot;
  }
  list.pop_back();
}

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// The world-space placement of a collider's shape, from its object's transform.
struct ColliderFrame {
  glm::vec3 centre{0.0f};  // world centre of the shape
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};  // object's world scale (absolute)
};
ColliderFrame FrameOf(const Collider& c);

// The shape's pose in its body's frame; an object's pose (physics_bodies.cpp).
btTransform ShapeOffset(const ShapeKey& k);
btTransform ObjectTransform(const Transform& t);

using Clock = std::chrono::steady_clock;
inline double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct PhysicsWorld::State {
  State();
  ~State();

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  LevelBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<Collider::Impl>> colliders;
  std::vector<std::unique_ptr<Rigidbody::Impl>> rbs;
  std::vector<std::unique_ptr<Body>> bodies;
  std::unordered_map<uint32_t, Collider::Impl*> byId;
  std::unordered_map<const Transform*, Rigidbody::Impl*> liveRbs;
  uint64_t rbEpoch = 1, liveRbsEpoch = 0;                  // the set of live rigid bodies changes the epoch
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed once the compounds are rebuilt
  uint32_t nextColliderId = 1, nextRbId = 1;
  int substeps = 2;
  float sleepLinear = 0.5f, sleepAngular = 0.8f;

  // Touching pairs: records of this step, and the sorted keys of the last step.
  struct Record {
    uint64_t key;
    uint32_t seq;
    int32_t fresh;                         // index in `freshPairs` once its contact is captured, else -1
    const btPersistentManifold* manifold;  // after the last internal step: where it touches
    uint32_t idA, idB;                     // the manifold's body0 side first
  };
  struct FreshPair {
    uint32_t idA, idB;                 // idA is the side the points are told for
    std::vector<ContactPoint> points;  // normals point from B towards A
    glm::vec3 relativeVelocity{0.0f};  // A's velocity minus B's
  };
  std::vector<Record> records;
  std::vector<FreshPair> freshPairs;
  std::vector<uint64_t> prevKeys;
  std::vector<uint32_t> prevSeq;
  std::vector<uint64_t> rawKeys, lastRawKeys;  // the last internal step's pairs, as reported
  int earlyRecords = 0;
  bool changed = true;  // something was added, removed, reshaped or moved since the last step
  bool quiet = false;   // the last step found the world at rest and skipped it
  bool lastHadEarly = false;
  uint32_t seq = 0;

  // Catching up with the scene (physics_bodies.cpp).
  void SyncStructure();
  void SyncCollider(Collider::Impl* c);
  void Reshape(Collider::Impl* c, const ShapeKey& key);
  void SyncStatics();
  Rigidbody::Impl* FindRb(const Transform& t);
  Rigidbody::Impl* BodyAbove(Collider::Impl* c);
  ShapeKey KeyFor(const Collider& c, const Rigidbody::Impl* rb) const;
  void Attach(Collider::Impl* c, Rigidbody::Impl* rb, const ShapeKey& key);
  void Detach(Collider::Impl* c, bool rebuildNow);
  void CreateRigid(Rigidbody::Impl* rb);
  btCollisionShape* BuildRigidShape(Rigidbody::Impl* rb, Body* b);
  void ApplyPending(Rigidbody::Impl* rb);
  void DestroyRigid(Rigidbody::Impl* rb);
  void RebuildRigid(Rigidbody::Impl* rb);
  void ApplySettings(Rigidbody::Impl* rb);
  Body* NewBody(Body::Kind kind);
  void AddToWorld(Body* b);
  void RemoveBody(Body* b);  // out of the world and freed
  void PlaceOwnBody(Body* b);
  void WakeAround(const btVector3& lo, const btVector3& hi);
  void WakeAround(const btCollisionObject* o);
  void FollowRigid(Body* trigger);

  // Stepping (physics_step.cpp).
  struct Movers {
    std::vector<Rigidbody::Impl*> kinematic, dynamic;
    std::vector<Body*> carriedTriggers;
  };
  void Step(float dt, PhysicsWorld::Stats& stats);
  Movers CatchUpPoses();
  bool AtRest() const;
  double RunSubsteps(float dt, const Movers& movers);
  int WritePosesBack(const Movers& movers);

  // Contacts (physics_contacts.cpp).
  struct Event {
    uint32_t seq;
    uint32_t idA, idB;
    int32_t fresh;
    bool exit;
  };
  void Gather(bool final);
  FreshPair Capture(const btPersistentManifold* m, const Collider::Impl* ca, const Collider::Impl* cb) const;
  void DiffAndDeliver(PhysicsWorld::Stats& stats);
  void Diff(std::vector<Event>& exits, std::vector<Event>& begins);
  void Deliver(const Event& e, PhysicsWorld::Stats& stats);
  void DeliverTrigger(const Event& e);
  void DeliverContact(const Event& e);
  bool Present(uint32_t id) const;
};

}  // namespace eng
