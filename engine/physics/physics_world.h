// PhysicsWorld: the engine system that owns the one Bullet dynamics world. It comes into
// being the first time a Rigidbody or a Collider is enabled (Engine::Get().System<PhysicsWorld>())
// and lives until Engine::Reset.
//
// Each fixed step (0.02 s, split into `substeps` internal steps):
//   1. the world catches up with the scene: colliders and bodies that were enabled, disabled,
//      re-parented or re-shaped since the last step; static colliders and kinematic bodies
//      follow their transforms (kinematic ones slide there over the step, so they push what
//      they meet); dynamic bodies whose transform was set by code jump there;
//   2. Bullet steps;
//   3. dynamic bodies write their world position and rotation to their objects;
//   4. the touching pairs are diffed against the last step's, and contact-begin and trigger
//      enter/leave events go out in the order the world reports the pairs.
// A collider that leaves the world (disabled, deactivated, destroyed) sends no leave event;
// when it comes back it enters afresh.
#pragma once
#include <memory>

#include "engine/core/engine.h"

namespace eng {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  // The running engine's world, or nullptr before the first physics component was enabled.
  static PhysicsWorld* Current();

  void FixedStep(float dt) override;
  // Catches up with the scene without stepping (step 1 above, but kinematic and dynamic
  // bodies keep their simulated poses).
  void Sync();

  // Internal steps per fixed step; more makes stacks stiffer and costs time.
  int substeps = 2;
  // Solver passes per internal step.
  int solverIterations = 10;
  // Speeds (m/s, rad/s) below which a body counts as resting; resting for `sleepDelay`
  // seconds, it sleeps. A shorter delay brings piles to rest with far less work, but balls
  // that rest for a moment in a dead end of a level then stay there for good: keep 2 s until
  // levels decide when every ball rests.
  static constexpr float kSleepLinear = 0.5f, kSleepAngular = 0.8f, kSleepDelay = 2.0f;
  float sleepLinear = kSleepLinear;
  float sleepAngular = kSleepAngular;
  float sleepDelay = kSleepDelay;

  struct Stats {
    double stepMs = 0.0;    // the whole fixed step, events excluded
    double bulletMs = 0.0;  // Bullet's own stepping
    double diffMs = 0.0;    // gathering and diffing the touching pairs
    int pairs = 0;          // touching collider pairs after the step
    int contactBegins = 0;  // contact-begin pairs in the step
    int triggerEnters = 0;
    int triggerExits = 0;
    int bodies = 0;       // Bullet objects in the world
    int awakeBodies = 0;  // dynamic bodies not asleep
  };
  const Stats& stats() const { return stats_; }

  // Called by the components themselves.
  void Track(Collider* c);
  void Untrack(Collider* c);
  void Leave(Collider* c);
  void Track(Rigidbody* rb);
  void Untrack(Rigidbody* rb);
  void Leave(Rigidbody* rb);

  struct State;  // the Bullet side (engine/physics/world_internal.h)
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
  Stats stats_;
};

}  // namespace eng
