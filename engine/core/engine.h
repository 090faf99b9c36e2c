// Engine: the frame loop and the owner of every object, component and scene.
//
// Frame order (Frame(dt)):
//   1. systems' input phase (pointer events)
//   2. fixed steps: while the accumulated scaled time holds a 0.02 s step, each system's
//      fixed step runs (physics steps, then delivers contact and trigger events)
//   3. Start of every component enabled since the last start phase
//   4. Update
//   5. routines whose wait is over, then delayed calls that are due
//   6. LateUpdate
//   7. systems' render phase
//   8. end-of-frame destruction, then activation of a background-loaded scene
// Systems (physics, input, render, audio) plug in through EngineSystem, and scenes come
// from the SceneReader that the resources module installs; core knows none of them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/routine/scheduler.h"

namespace eng {

class Component;
class GameObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void InputPhase() {}
  virtual void FixedStep(float dt) {}
  virtual void RenderPhase() {}
  virtual void EndOfFrame() {}
};

// Reads scene `name` and answers the call that builds its objects into the (new, empty)
// active scene, or an empty function when the scene is missing or broken (it says why).
using SceneReader = std::function<std::function<bool()>(const std::string& name)>;

class Engine {
 public:
  // Where every engine's scenes come from; engine/resources installs the one that reads
  // assets/Scenes/NAME.json.
  static void SetSceneReader(SceneReader reader);
  static Engine& Get();
  // Destroys everything (objects, scenes, systems, routines) and starts afresh: a clean
  // engine for each test and for each run of a tool.
  static void Reset();

  void Frame(float dt);
  Time& time() { return time_; }

  // Systems are created on first request and live until Reset.
  template <class T>
  T& System() {
    auto it = systems_.find(typeid(T));
    if (it == systems_.end()) {
      auto sys = std::make_unique<T>();
      T* raw = sys.get();
      systemOrder_.push_back(raw);
      systems_.emplace(typeid(T), std::move(sys));
      return *raw;
    }
    return *static_cast<T*>(it->second.get());
  }
  template <class T>
  T* FindSystem() {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // First active, live component of type T in the loaded scenes (creation order).
  template <class T>
  T* FindObjectOfType() {
    for (Component* c : components_)
      if (c)
        if (auto* t = dynamic_cast<T*>(c))
          if (IsFindable(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c)
        if (auto* t = dynamic_cast<T*>(c))
          if (IsFindable(c)) out.push_back(t);
    return out;
  }

  // Scenes.
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Loads assets/Scenes/NAME.json at once, replacing the active scene; false when missing or broken.
  bool LoadScene(const std::string& name);
  // Starts a background load; the scene replaces the active one at the end of the frame in
  // which it is done and allowed to activate. Answers nullptr for a missing or broken scene.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // The background-loaded scene that could not be built when it activated ("" when none).
  const std::string& failedScene() const { return failedScene_; }

  Scheduler& scheduler() { return scheduler_; }

  // While building a template instance, hooks are held back until the whole tree exists.
  void BeginBuild() { ++building_; }
  void EndBuild(GameObject* root);
  void EndBuild(const std::vector<GameObject*>& roots);  // a whole scene: every root built first
  bool building() const { return building_ > 0; }
  // Drops a half-built tree at once, without hooks (none have run).
  void DiscardBuilt(GameObject* root);

  size_t objectCount() const;
  // Number of frames to spend "loading" a scene in the background (tests shorten it).
  int sceneLoadFrames = 6;

  ~Engine();

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  Engine();

  void TearDown();
  bool IsFindable(const Component* c) const;
  void Register(GameObject* go, std::unique_ptr<GameObject> owned);
  void Register(Component* c);
  void QueueStart(Component* c);
  // The lifecycle rule, the one place it is written. Enable: the creation hook once; then,
  // while the component is enabled and its object active, the enable hook and a Start queued
  // for the next start phase. Disable: the component's routines stop when its object goes
  // inactive or away (not when only the component is disabled), then the disable hook runs
  // if the enable hook did.
  enum class Routines { Keep, Stop };
  void Enable(Component& c);
  void Disable(Component& c, Routines routines);
  void QueueDestroy(GameObject* go);
  void QueueDestroy(Component* c);
  void RunStarts();
  void RunUpdates(bool late);
  void DestroyPending();
  void DestroyNow(GameObject* go);
  void DestroyNow(Component* c);
  void CompactTables();
  void ActivateLoadedScene();
  bool ActivateScene(const std::string& name, const std::function<bool()>& build);
  void ReplaceActiveScene(std::unique_ptr<Scene> next);

  Time time_;
  double fixedAccumulator_ = 0.0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; nullptr = removed
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::shared_ptr<SceneLoad> pendingLoad_;
  Scheduler scheduler_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  int building_ = 0;
  bool resetting_ = false;
  std::string failedScene_;
};

}  // namespace eng
