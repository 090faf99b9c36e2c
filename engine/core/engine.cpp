/*
 * Runs the frame and carries objects and components from registration through their hooks to
 * destruction. Enable and Disable pair the hooks by flags on the component, Enable also queues
 * Start, and Frame drains that queue before updating and destroys what was queued near its end.
 * The queues hold Ref handles, so an entry whose target has gone reads as null and is skipped.
 * Destruction leaves null slots in the object and component tables, which CompactTables closes up
 * later. Scene changes go through the same destruction path before the new scene's builder runs.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

namespace {
std::unique_ptr<Engine>& Instance() {
  static std::unique_ptr<Engine> engine;
  return engine;
}
SceneReader& InstalledSceneReader() {
  static SceneReader reader;
  return reader;
}
std::function<bool()> ReadScene(const std::string& name) {
  if (!InstalledSceneReader()) {
    log::Error("scene '{0}': no scene reader is installed", name);
    return {};
  }
  return InstalledSceneReader()(name);
}
}  // namespace

Engine& Engine::Get() {
  auto& e = Instance();
  if (!e) e.reset(new Engine());
  return *e;
}

void Engine::Reset() {
  if (Instance()) Instance()->TearDown();
  Instance().reset();
}

void Engine::SetSceneReader(SceneReader reader) { InstalledSceneReader() = std::move(reader); }

Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

Engine::~Engine() = default;

void Engine::TearDown() {
  // Runs while the engine is still reachable: destruction hooks may look things up.
  resetting_ = true;
  // Collected into a separate list first, because DestroyNow erases each root from its scene's own
  // list.
  std::vector<GameObject*> roots;
  for (auto* scene : {active_.get(), persistent_.get()})
    for (GameObject* g : scene->roots_) roots.push_back(g);
  // Every root is marked before the first hook runs, so a hook that calls Destroy on one of them
  // queues nothing.
  for (GameObject* g : roots) g->destroying_ = true;
  for (GameObject* g : roots) DestroyNow(g);
  scheduler_.Clear();
  objects_.clear();
  // Systems go last, in reverse order of creation.
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it)
    for (auto& [k, v] : systems_)
      if (v.get() == *it) v.reset();
  systems_.clear();
}

size_t Engine::objectCount() const {
  size_t n = 0;
  for (auto& o : objects_) n += o ? 1 : 0;
  return n;
}

bool Engine::IsFindable(const Component* c) const {
  return !c->destroying_ && c->owner_ && c->owner_->activeInHierarchy();
}

void Engine::Register(GameObject* go, std::unique_ptr<GameObject> owned) {
  // The slot lets destruction clear this entry without a search; CompactTables rewrites it
  // whenever entries move.
  go->slot_ = objects_.size();
  objects_.push_back(std::move(owned));
}

void Engine::Register(Component* c) {
  c->slot_ = components_.size();
  components_.push_back(c);
}

// The startQueued_ flag keeps a component that is switched off and on again before the start phase
// from being queued twice.
void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.emplace_back(c);
}

// Awake needs only an active object, so it runs even for a disabled component. Each flag is set
// before its hook, so a hook that leads back here cannot run itself again. The live test is
// repeated after Awake because that hook may have destroyed or deactivated the object.
void Engine::Enable(Component& c) {
  auto live = [&] { return !c.destroying_ && c.owner_ && c.owner_->activeInHierarchy(); };
  if (!live()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (!c.enabled_ || c.enabledHookRan_ || !live()) return;  // the creation hook may have turned it off
  c.enabledHookRan_ = true;
  c.OnEnable();
  QueueStart(&c);
}

void Engine::Disable(Component& c, Routines routines) {
  if (routines == Routines::Stop) scheduler_.StopAll(&c);
  if (!c.enabledHookRan_) return;
  // Cleared before the call, so a nested Disable from inside OnDisable returns early and the hook
  // runs once for each OnEnable.
  c.enabledHookRan_ = false;
  c.OnDisable();
}

void Engine::QueueDestroy(GameObject* go) {
  if (go->destroying_) return;
  destroyQueue_.emplace_back(go);
  // Inactive from the call on: lookups skip it, its hooks run at the end of the frame.
  go->destroying_ = true;
  go->Walk([](GameObject* g) {
    g->destroying_ = true;
    return true;
  });
  // PropagateActivation changes only the flags while building_ is positive. Since enabledHookRan_
  // stays set, the Disable call in DestroyNow still finds the OnDisable to run.
  bool saved = building_ > 0;
  if (!saved) ++building_;  // hold the deactivation hooks until the real destruction
  go->RefreshActivation();
  if (!saved) --building_;
}

void Engine::QueueDestroy(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  destroyComponentQueue_.emplace_back(c);
}

void Engine::EndBuild(GameObject* root) { EndBuild(std::vector<GameObject*>{root}); }

void Engine::EndBuild(const std::vector<GameObject*>& roots) {
  // Only the call that brings building_ back to zero runs hooks, and only for the roots passed to
  // it. Objects from a nested build must therefore hang below one of the outermost call's roots.
  if (--building_ > 0) return;
  // Run the creation and activation hooks that were held back, top-down, root by root.
  std::vector<GameObject*> order;
  for (GameObject* root : roots)
    if (root)
      root->Walk(
          [&](GameObject* g) {
            order.push_back(g);
            return true;
          },
          false);
  // Hooks can destroy objects further down the list, so each one is held by Ref and looked up
  // again just before its turn.
  std::vector<Ref<GameObject>> refs(order.begin(), order.end());
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g) continue;
    // By index, because a hook may add components. Attach has already enabled those, and the flags
    // in Enable make the second visit harmless.
    for (size_t i = 0; i < g->components_.size(); ++i) Enable(*g->components_[i]);
  }
}

// No hook fires because awoken_ and enabledHookRan_ are still false on a tree whose build has not
// ended. building_ is not lowered here, so a caller that began a build must still end it; EndBuild
// skips null roots.
void Engine::DiscardBuilt(GameObject* root) {
  root->Walk([](GameObject* g) {
    g->destroying_ = true;
    return true;
  });
  DestroyNow(root);
}

void Engine::RunStarts() {
  std::vector<Ref<Component>> queue;
  // With the queue swapped out, a component that gets enabled by a Start below lands in the fresh
  // queue and waits for the next frame.
  queue.swap(startQueue_);
  for (auto& r : queue) {
    Component* c = r.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || c->destroying_) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again at its next activation
    c->started_ = true;
    c->Start();
  }
}

void Engine::RunUpdates(bool late) {
  // Hooks may append components while this runs, hence the index and the size fixed at entry:
  // additions are left for a later pass.
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
}

void Engine::Frame(float dt) {
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // By index: a system created during a phase (the disk writer's, on a first save) joins safely.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->InputPhase();

  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // With a step of 0.02 and 0.05 of scaled time, two steps run and 0.01 is carried over; another
  // 0.05 makes 0.06 and gives three. The small tolerance lets a sum that rounding left just short
  // of a step still count as one.
  while (fixedAccumulator_ >= step - 1e-7) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(static_cast<float>(step));
    time_.inFixedStep = false;
  }

  RunStarts();
  RunUpdates(false);
  scheduler_.TickRoutines();
  scheduler_.TickInvokes(time_.time);
  RunUpdates(true);
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->RenderPhase();
  DestroyPending();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->EndOfFrame();
  ActivateLoadedScene();
}

void Engine::DestroyNow(GameObject* go) {
  // Hooks first (children before parents would be the other choice; parents first matches
  // the order in which their deactivation reaches the children).
  std::vector<GameObject*> order;
  go->Walk([&](GameObject* g) {
    order.push_back(g);
    return true;
  });
  // The whole tree stays linked and allocated through both hook passes, so each OnDisable comes
  // before the first OnDestroy and hooks can still reach parents and children.
  for (GameObject* g : order) {
    for (auto& c : g->components_) {
      scheduler_.CancelInvoke(c.get(), nullptr);
      Disable(*c, Routines::Stop);
    }
  }
  for (GameObject* g : order)
    for (auto& c : g->components_)
      if (c->awoken_) c->OnDestroy();
  // Unlink from parent or scene.
  if (go->transform_.parent()) {
    go->transform_.DetachFromParent();
  } else if (go->scene_) {
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
  }
  // Freed children first. The component slots are nulled while the components still exist, as
  // slot_ is read from them, and resetting the entry in objects_ comes last because it deletes g.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components_) components_[c->slot_] = nullptr;
    g->components_.clear();
    g->transform_.children_.clear();
    objects_[g->slot_].reset();
  }
}

void Engine::DestroyNow(Component* c) {
  scheduler_.CancelInvoke(c, nullptr);
  Disable(*c, Routines::Stop);
  if (c->awoken_) c->OnDestroy();
  GameObject* g = c->owner_;
  // Must come before the erase below, which deletes c and its slot_ with it.
  components_[c->slot_] = nullptr;
  auto& list = g->components_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
}

void Engine::DestroyPending() {
  // Destruction hooks may queue more; run until nothing is left.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    // Each round works on a swapped-out batch, so whatever the hooks queue meanwhile goes into a
    // new list for the next round. Components go before objects.
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponentQueue_);
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyNow(c);
    std::vector<Ref<GameObject>> queue;
    queue.swap(destroyQueue_);
    for (auto& r : queue)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
  CompactTables();
}

// Compacts the tables now and then, keeping creation order.
void Engine::CompactTables() {
  if (components_.size() > 256) {
    size_t live = 0;
    for (Component* c : components_) live += c ? 1 : 0;
    // Compacts only when more than half the slots are empty: 300 slots with 140 live gives 280 <
    // 300 and rebuilds, while 150 live gives 300 and waits. Every moved entry needs its new slot_,
    // since destruction indexes the table with it.
    if (live * 2 < components_.size()) {
      std::vector<Component*> kept;
      kept.reserve(live);
      for (Component* c : components_)
        if (c) {
          c->slot_ = kept.size();
          kept.push_back(c);
        }
      components_.swap(kept);
    }
  }
  if (objects_.size() > 256) {
    size_t live = objectCount();
    if (live * 2 < objects_.size()) {
      std::vector<std::unique_ptr<GameObject>> kept;
      kept.reserve(live);
      for (auto& o : objects_)
        if (o) {
          o->slot_ = kept.size();
          kept.push_back(std::move(o));
        }
      objects_.swap(kept);
    }
  }
}

// ---- scenes ----

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> next) {
  for (GameObject* g : std::vector<GameObject*>(active_->roots_)) Destroy(g);
  // Destroys at once, not at the end of the frame, while the old Scene still exists: DestroyNow
  // erases each root from that scene's list. Roots held by the persistent scene are not touched by
  // the loop above.
  DestroyPending();
  active_ = std::move(next);
}

bool Engine::ActivateScene(const std::string& name, const std::function<bool()>& build) {
  // The new scene must be in place before build runs, because created objects join activeScene().
  // A build that fails therefore does not bring the old scene back.
  ReplaceActiveScene(std::make_unique<Scene>(name));
  return build();
}

bool Engine::LoadScene(const std::string& name) {
  auto build = ReadScene(name);
  // A scene that cannot be read is refused here, before the active one is touched.
  if (!build) return false;
  return ActivateScene(name, build);
}

// The reading happens inside this call and only the activation is delayed. There is one pending
// slot, so a second call replaces the first load, whose handle then stops advancing.
std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto build = ReadScene(name);
  if (!build) return nullptr;
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  load->build_ = std::move(build);
  load->allowSceneActivation = true;
  pendingLoad_ = load;
  return load;
}

void Engine::ActivateLoadedScene() {
  if (!pendingLoad_) return;
  SceneLoad& l = *pendingLoad_;
  // The file is read already; spread the "loading" over a few frames like a real streamer.
  ++l.framesLoading_;
  // With sceneLoadFrames at 6 the value grows by about 0.15 a frame, so the third frame gives
  // about 0.45, and 0.9 is the ceiling until activation. The inner max avoids dividing by zero;
  // the outer one keeps progress from falling if the frame count is raised midway.
  float p = std::min(0.9f, 0.9f * l.framesLoading_ / std::max(1, sceneLoadFrames));
  l.progress_ = std::max(l.progress_, p);
  if (l.progress_ < 0.9f || !l.allowSceneActivation) return;
  // Keeps the SceneLoad behind l alive once pendingLoad_ is cleared. Clearing it before activation
  // lets hooks of the new scene start another load without it being wiped here.
  auto keep = pendingLoad_;
  pendingLoad_.reset();
  // The builder has said what is wrong with the scene; whoever runs the frames decides what
  // a broken scene means for the run.
  if (!ActivateScene(l.name_, l.build_)) failedScene_ = l.name_;
  // Also reached when the build failed, so done_ alone does not mean success.
  l.progress_ = 1.0f;
  l.done_ = true;
}

}  // namespace eng
