/*
 * Creates objects, moves them between parents and scenes, and keeps the cached activeInHierarchy_
 * in step. Changes to the active flag, the parent or the destroying mark all pass through
 * RefreshActivation, which starts a walk down the tree only if the effective state differs. That
 * walk calls the engine's Enable and Disable, except during a build, when EndBuild runs the
 * held-back hooks.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace eng {

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  Engine& e = Engine::Get();
  auto owned = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* go = owned.get();
  e.Register(go, std::move(owned));
  go->scene_ = &e.activeScene();
  e.activeScene().roots_.push_back(go);
  if (parent) go->transform_.SetParent(parent, false);
  go->RefreshActivation();
  return go;
}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject()->scene_;
}

void GameObject::MarkPersistent() {
  if (transform_.parent() || !scene_) return;  // only root objects can survive scene loads
  Scene& keep = Engine::Get().persistentScene();
  if (scene_ == &keep) return;
  auto& roots = scene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  keep.roots_.push_back(this);
  // Descendants need no update, because scene() climbs to the root and reads its scene_.
  scene_ = &keep;
}

void GameObject::ReparentInternal(Transform* newParent) {
  if (!transform_.parent() && scene_) {
    auto& roots = scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  // Read before detaching, while the climb through the old parent still works; an object moved out
  // to the top level then stays in the scene it was in.
  Scene* oldScene = scene();
  transform_.DetachFromParent();
  if (newParent) {
    transform_.parent_ = newParent;
    newParent->children_.push_back(&transform_);
    scene_ = nullptr;
  } else {
    scene_ = oldScene ? oldScene : &Engine::Get().activeScene();
    scene_->roots_.push_back(this);
  }
  RefreshActivation();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  Transform* p = transform_.parent();
  // Trusts the parent's cached flag, so a parent has to be updated before its children.
  bool now = activeSelf_ && !destroying_ && (!p || p->gameObject()->activeInHierarchy_);
  if (now != activeInHierarchy_) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Set before any hook runs, so hooks see the new state and the loop can notice when one of them
  // reverses it.
  activeInHierarchy_ = nowActive;
  Engine& e = Engine::Get();
  if (!e.building()) {
    // Components may be added by hooks; index-based loop over the current list.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroying_) continue;
      if (nowActive) {
        if (!activeInHierarchy_) break;  // a hook deactivated us again
        e.Enable(*c);
      } else {
        e.Disable(*c, Engine::Routines::Stop);
      }
    }
  }
  std::vector<Transform*> kids = transform_.children_;
  for (Transform* k : kids) {
    GameObject* child = k->gameObject();
    // Reads the flag again because a hook may have changed it. A child that is itself switched off
    // shows no difference, so its subtree is left alone.
    bool childNow = activeInHierarchy_ && child->activeSelf_ && !child->destroying_;
    if (childNow != child->activeInHierarchy_) child->PropagateActivation(childNow);
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  Engine& e = Engine::Get();
  e.Register(raw);
  // The component is already owned and registered here, so its Awake can find it through the
  // object.
  if (!e.building()) e.Enable(*raw);
}

void Destroy(GameObject* go) {
  if (go && !go->destroying()) Engine::Get().QueueDestroy(go);
}

void Destroy(Component* c) {
  if (c) Engine::Get().QueueDestroy(c);
}

}  // namespace eng
