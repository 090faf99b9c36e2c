// The component registry: every component type that templates may name registers itself
// once, with its template fields (name and C++ member; the member's type says what JSON it
// takes). Reading a field checks the JSON type and reports one error naming the file and
// the JSON path. References to nodes are paths from the template root ("Markers/Bowl A"),
// resolved once the whole template tree exists.
//
//   MF_REGISTER_COMPONENT(Pin, eng::Field("type", &Pin::type), eng::Field("tmBase", &Pin::tmBase));
#pragma once
#include <array>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/short_text.h"

namespace eng {

// Collects the first error while one template file is read, and the node references that
// wait for the tree to be complete.
struct TemplateReader {
  std::string file;            // resource path shown in errors
  GameObject* root = nullptr;  // template root: node paths start here
  std::string error;
  std::vector<std::function<void()>> pending;

  bool failed() const { return !error.empty(); }
  void Fail(const std::string& path, const std::string& message) {
    // Names in a hostile file can be any length: the line stays readable.
    if (error.empty())
      error =
          ShortText(file, 120) + ": " + (path.empty() ? "/" : ShortText(path, 160)) + ": " + ShortText(message, 240);
  }
  GameObject* Node(const std::string& nodePath) const;
};

// Names for an enumeration's values, in value order: MF_ENUM_NAMES(Pin::EDir, "Up", "Down").
template <class E>
struct EnumNames;
#define MF_ENUM_NAMES(E, ...)                             \
  template <>                                             \
  struct eng::EnumNames<E> {                              \
    static constexpr const char* names[] = {__VA_ARGS__}; \
  }

// A value record's fields: specialise StructFields<S> with a static Fields() list.
template <class S>
struct StructFields;

template <class S>
struct Member {
  std::string name;
  std::function<void(S&, const nlohmann::json&, TemplateReader&, const std::string&)> read;
};

const char* JsonTypeName(const nlohmann::json& j);

template <class V, class = void>
struct JsonField;  // how one C++ type is read from JSON

template <class V>
void ReadJson(const nlohmann::json& j, V& out, TemplateReader& r, const std::string& path) {
  JsonField<V>::Read(j, out, r, path);
}

template <>
struct JsonField<bool> {
  static void Read(const nlohmann::json& j, bool& out, TemplateReader& r, const std::string& path) {
    if (!j.is_boolean()) return r.Fail(path, std::string("expected a boolean, got ") + JsonTypeName(j));
    out = j.get<bool>();
  }
};
template <class V>
struct JsonField<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static void Read(const nlohmann::json& j, V& out, TemplateReader& r, const std::string& path) {
    if constexpr (std::is_integral_v<V>) {
      if (!j.is_number_integer()) return r.Fail(path, std::string("expected an integer, got ") + JsonTypeName(j));
    } else {
      if (!j.is_number()) return r.Fail(path, std::string("expected a number, got ") + JsonTypeName(j));
    }
    out = j.get<V>();
  }
};
template <>
struct JsonField<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, TemplateReader& r, const std::string& path) {
    if (!j.is_string()) return r.Fail(path, std::string("expected a text, got ") + JsonTypeName(j));
    out = j.get<std::string>();
  }
};
template <int N>
struct JsonField<glm::vec<N, float, glm::defaultp>> {
  static void Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out, TemplateReader& r,
                   const std::string& path) {
    if constexpr (N == 4) {
      if (j.is_string()) {  // colours: "#RRGGBB" or "#RRGGBBAA"
        if (!ParseColor(j.get<std::string>(), out))
          r.Fail(path, "expected a colour \"#RRGGBB\", got \"" + j.get<std::string>() + "\"");
        return;
      }
    }
    if (!j.is_array() || j.size() != N) return r.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) return r.Fail(path + "/" + std::to_string(i), "expected a number");
      out[i] = j[i].get<float>();
    }
  }
};
template <>
struct JsonField<glm::quat> {  // Euler angles in degrees
  static void Read(const nlohmann::json& j, glm::quat& out, TemplateReader& r, const std::string& path) {
    glm::vec3 e(0.0f);
    JsonField<glm::vec3>::Read(j, e, r, path);
    out = glm::quat(glm::radians(e));
  }
};
template <class E>
struct JsonField<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& j, E& out, TemplateReader& r, const std::string& path) {
    const auto& names = EnumNames<E>::names;
    int count = static_cast<int>(std::size(names));
    if (j.is_number_integer()) {
      int v = j.get<int>();
      if (v < 0 || v >= count) return r.Fail(path, "value " + std::to_string(v) + " out of range");
      out = static_cast<E>(v);
      return;
    }
    if (!j.is_string()) return r.Fail(path, std::string("expected a name, got ") + JsonTypeName(j));
    std::string s = j.get<std::string>();
    for (int i = 0; i < count; ++i)
      if (s == names[i]) {
        out = static_cast<E>(i);
        return;
      }
    std::string known;
    for (int i = 0; i < count; ++i) known += (i ? ", " : "") + std::string(names[i]);
    r.Fail(path, "unknown value \"" + s + "\" (expected one of " + known + ")");
  }
};
template <class V>
struct JsonField<std::vector<V>> {
  static void Read(const nlohmann::json& j, std::vector<V>& out, TemplateReader& r, const std::string& path) {
    if (!j.is_array()) return r.Fail(path, std::string("expected an array, got ") + JsonTypeName(j));
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) ReadJson(j[i], out[i], r, path + "/" + std::to_string(i));
  }
};
// Node references: a path from the template root; Ref<GameObject> or a component on that node.
template <class T>
struct JsonField<Ref<T>> {
  static void Read(const nlohmann::json& j, Ref<T>& out, TemplateReader& r, const std::string& path) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) return r.Fail(path, std::string("expected a node path, got ") + JsonTypeName(j));
    std::string nodePath = j.get<std::string>();
    Ref<T>* target = &out;
    TemplateReader* reader = &r;
    r.pending.push_back([target, reader, nodePath, path] {
      GameObject* node = reader->Node(nodePath);
      if (!node) return reader->Fail(path, "no node \"" + nodePath + "\" in this template");
      if constexpr (std::is_same_v<T, GameObject>) {
        *target = node;
      } else {
        T* c = node->GetComponent<T>();
        if (!c) return reader->Fail(path, "node \"" + nodePath + "\" has no such component");
        *target = c;
      }
    });
  }
};
template <class S>
struct JsonField<S, std::void_t<decltype(StructFields<S>::Fields())>> {
  static void Read(const nlohmann::json& j, S& out, TemplateReader& r, const std::string& path) {
    if (!j.is_object()) return r.Fail(path, std::string("expected an object, got ") + JsonTypeName(j));
    static const std::vector<Member<S>> fields = StructFields<S>::Fields();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const Member<S>* m = nullptr;
      for (auto& f : fields)
        if (f.name == it.key()) m = &f;
      if (!m) return r.Fail(path + "/" + it.key(), "unknown field");
      m->read(out, it.value(), r, path + "/" + it.key());
      if (r.failed()) return;
    }
  }
};

template <class S, class V>
Member<S> Field(const char* name, V S::*member) {
  return Member<S>{name, [member](S& s, const nlohmann::json& j, TemplateReader& r, const std::string& path) {
                     ReadJson(j, s.*member, r, path);
                   }};
}

// A list whose every entry makes objects when the component starts (a level's bowls): a
// list longer than `most` is refused before any of them is made.
template <class S, class V>
Member<S> ListField(const char* name, std::vector<V> S::*member, size_t most) {
  return Member<S>{name, [member, most](S& s, const nlohmann::json& j, TemplateReader& r, const std::string& path) {
                     if (j.is_array() && j.size() > most)
                       return r.Fail(path, std::to_string(j.size()) + " entries, more than the " +
                                               std::to_string(most) + " this list may hold");
                     ReadJson(j, s.*member, r, path);
                   }};
}

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component*(GameObject&)> add;
  // Reads every field of a component's JSON object (other than "type").
  std::function<void(Component&, const nlohmann::json&, TemplateReader&, const std::string&)> read;
};

class ComponentRegistry {
 public:
  static void Add(ComponentType type);
  static const ComponentType* Find(const std::string& name);
  static const ComponentType* FindByType(const std::type_index& type);
};

template <class C>
struct RegisterComponent {
  template <class... F>
  explicit RegisterComponent(const char* name, F... fields) {
    std::vector<Member<C>> list{fields...};
    ComponentType t;
    t.name = name;
    t.type = typeid(C);
    t.add = [](GameObject& go) -> Component* { return go.AddComponent<C>(); };
    t.read = [list](Component& c, const nlohmann::json& j, TemplateReader& r, const std::string& path) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled") continue;  // read by the template builder
        const Member<C>* m = nullptr;
        for (auto& f : list)
          if (f.name == it.key()) m = &f;
        if (!m) return r.Fail(path + "/" + it.key(), "unknown field of " + std::string(name_of(c)));
        m->read(static_cast<C&>(c), it.value(), r, path + "/" + it.key());
        if (r.failed()) return;
      }
    };
    ComponentRegistry::Add(std::move(t));
  }
  static const char* name_of(Component& c) { return c.typeName(); }
};

#define MF_REGISTER_COMPONENT(C, ...) static ::eng::RegisterComponent<C> mf_register_##C(#C __VA_OPT__(, ) __VA_ARGS__)

}  // namespace eng
