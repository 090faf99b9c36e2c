// GameObject: a named node of the scene with a tag, an active flag, a Transform and
// components. Objects are owned by the engine; code keeps Ref<GameObject> handles.
//
// Activation: `activeSelf` is the object's own flag; `activeInHierarchy` also needs every
// ancestor active. Changing either runs the components' activation or deactivation hooks on
// every descendant whose state changes (and deactivation stops their routines).
// Destroy() is deferred to the end of the frame; from the call on the object counts inactive.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {

class Component;
class Scene;

class GameObject : public Object {
 public:
  // Creates an active object at the root of the active scene, or under `parent`.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroying() const { return destroying_; }

  // The scene whose root list holds this object's root.
  Scene* scene() const;
  // Moves this root object (with its children) into the scene that survives scene loads.
  void MarkPersistent();

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then children depth-first in hierarchy order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    Walk(
        [&](GameObject* g) {
          if (!found && (includeInactive || g->activeInHierarchy())) found = g->GetComponent<T>();
          return !found;
        },
        includeInactive);
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    Walk(
        [&](GameObject* g) {
          if (includeInactive || g->activeInHierarchy())
            for (T* t : g->GetComponents<T>()) out.push_back(t);
          return true;
        },
        includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Pre-order walk of this object and its descendants; the visitor returns false to stop.
  // Without includeInactive, inactive subtrees are skipped.
  template <class F>
  bool Walk(F&& visit, bool includeInactive = true) {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(this)) return false;
    // Children may be added while walking; walk a copy.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* c : kids)
      if (!c->gameObject()->Walk(visit, includeInactive)) return false;
    return true;
  }

  GameObject* FindChild(const std::string& path) const {
    Transform* t = transform_.Find(path);
    return t ? t->gameObject() : nullptr;
  }

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  explicit GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

  void Attach(std::unique_ptr<Component> c);
  void ReparentInternal(Transform* newParent);
  void RefreshActivation();
  void PropagateActivation(bool nowActive);

  std::string name_;
  std::string tag_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Scene* scene_ = nullptr;  // set on root objects only
  size_t slot_ = 0;         // index in the engine's object table
};

// Destroys the object (with its children) at the end of the frame.
void Destroy(GameObject* go);
// Removes one component at the end of the frame.
void Destroy(Component* c);

}  // namespace eng

// Components are complete wherever objects are used.
#include "engine/core/component.h"
