// Component: the base of every behaviour attached to a GameObject.
//
// Hooks, in the order they run for one component:
//   Awake        once: at creation when the object is active in hierarchy, else at its first activation
//   OnEnable     each time the component becomes active and enabled
//   Start        once, in the start phase of the frame after it was enabled (never inside the
//                call that created it), before its first Update
//   Update, LateUpdate   every frame while active and enabled
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when the object or component is really destroyed (end of frame)
// Physics, pointer and particle events are further hooks; they reach disabled components too.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace eng {

class Collider;
struct Collision;
class Routine;
using RoutineId = unsigned long long;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
  // The registered type name (as templates spell it), or the C++ name when unregistered.
  virtual const char* typeName() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics events (sent to the collider's object and to its rigid body's object).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // Pointer events on this object's collider.
  virtual void OnPointerDown() {}
  virtual void OnPointerDrag() {}
  virtual void OnPointerUp() {}
  // A particle system on this object has stopped.
  virtual void OnParticleSystemStopped() {}
  // The app went to the background (true) or came back to the foreground (false).
  virtual void OnApplicationPause(bool pause) {}

  // Routines (C++20 coroutines). The first step runs inside StartRoutine.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls of a method by name. They keep firing while the object is inactive and end
  // when it is destroyed or the call is cancelled.
  void Invoke(const std::string& method, float seconds);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;
  // Runs a method registered with BindMethod; false when none has that name.
  bool CallMethod(const std::string& method);

 protected:
  // Makes a method callable by name (Invoke).
  void BindMethod(const std::string& name, std::function<void()> fn) { methods_[name] = std::move(fn); }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledHookRan_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  size_t slot_ = 0;  // index in the engine's component table
  std::map<std::string, std::function<void()>> methods_;
};

}  // namespace eng
