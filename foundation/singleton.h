// GSingletonMono<T>: every manager reaches its one instance through T::Inst(), which finds
// an active one in the loaded scenes or creates an object "[T]" carrying it. The instance
// survives scene loads. (The screen base, PellUIBase<T>, is in screens/ui_base.h.)
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"

namespace mf {

// Type name without namespace, as the singleton's object is named "[GameManager]".
template <class T>
std::string ShortTypeName();

template <class T>
class GSingletonMono : public eng::Component {
 public:
  static inline eng::Ref<T> g_Instance;

  static T* Inst() {
    if (T* t = g_Instance.get()) return t;
    g_Instance = eng::Engine::Get().FindObjectOfType<T>();
    if (!g_Instance) {
      eng::GameObject* go = eng::GameObject::Create(eng::Format("[{0}]", ShortTypeName<T>()));
      g_Instance = go->AddComponent<T>();  // its Awake runs here and marks it persistent
    }
    return g_Instance.get();
  }
  static bool IsValid() { return static_cast<bool>(g_Instance); }

  void Awake() override { gameObject().MarkPersistent(); }
};

}  // namespace mf

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

template <class T>
std::string mf::ShortTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
  std::string n = status == 0 ? d.get() : typeid(T).name();
  auto colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}
