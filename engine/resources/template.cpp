#include "engine/resources/template.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/registry.h"
#include "engine/resources/resources.h"

namespace eng::Templates {
namespace {

using nlohmann::json;

std::string g_lastError;
constexpr int kMaxInstanceDepth = 16;  // nesting of template instances, to stop self-including templates
constexpr int kMaxNodeDepth = 128;     // nesting of nodes of any kind, to keep the builder's stack small
constexpr uint64_t kMaxObjects = 20000;  // objects one instantiation may make: far above any level's
int g_instanceDepth = 0;
int g_nodeDepth = 0;

constexpr const char* kNodeKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                     "scale", "components", "children", "template", "override"};

bool IsNodeKey(const std::string& k) {
  for (const char* n : kNodeKeys)
    if (k == n) return true;
  return false;
}

void ReadPlacement(GameObject* go, const json& node, TemplateReader& r, const std::string& path) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& k = it.key();
    std::string p = path + "/" + k;
    if (!IsNodeKey(k)) return r.Fail(p, "unknown key");
    if (k == "name") {
      std::string s;
      ReadJson(*it, s, r, p);
      go->SetName(s);
    } else if (k == "tag") {
      std::string s;
      ReadJson(*it, s, r, p);
      go->SetTag(s);
    } else if (k == "active") {
      bool b = true;
      ReadJson(*it, b, r, p);
      go->SetActive(b);
    } else if (k == "position") {
      glm::vec3 v(0.0f);
      ReadJson(*it, v, r, p);
      go->transform().SetLocalPosition(v);
    } else if (k == "rotation") {
      glm::quat q(1, 0, 0, 0);
      ReadJson(*it, q, r, p);
      go->transform().SetLocalRotation(q);
    } else if (k == "scale") {
      glm::vec3 v(1.0f);
      if (it->is_number())
        v = glm::vec3(it->get<float>());
      else
        ReadJson(*it, v, r, p);
      go->transform().SetLocalScale(v);
    }
    if (r.failed()) return;
  }
}

// "enabled" is a field of every component; the component's own reader skips it.
void ReadEnabled(Component& c, const json& cj, TemplateReader& r, const std::string& path) {
  auto en = cj.find("enabled");
  if (en == cj.end()) return;
  bool b = true;
  ReadJson(*en, b, r, path + "/enabled");
  c.SetEnabled(b);
}

void ReadComponent(GameObject* go, const json& cj, TemplateReader& r, const std::string& path) {
  if (!cj.is_object()) return r.Fail(path, "expected a component object");
  auto t = cj.find("type");
  if (t == cj.end() || !t->is_string()) return r.Fail(path + "/type", "missing component type");
  const ComponentType* type = ComponentRegistry::Find(t->get<std::string>());
  if (!type) return r.Fail(path + "/type", "unknown component \"" + t->get<std::string>() + "\"");
  Component* c = type->add(*go);
  ReadEnabled(*c, cj, r, path);
  if (!r.failed()) type->read(*c, cj, r, path);
}

GameObject* BuildNode(const json& node, TemplateReader& r, const std::string& path, Transform* parent);

void ApplyOverrides(GameObject* root, const json& ov, TemplateReader& r, const std::string& path) {
  if (!ov.is_object()) return r.Fail(path, "expected an object");
  // Each component is overridden once: a second key naming the same one (":Level" beside
  // "Level") would read its fields again while references into them wait to be resolved.
  std::vector<const Component*> done;
  for (auto it = ov.begin(); it != ov.end(); ++it) {
    std::string key = it.key(), nodePath, typeName = key;
    if (auto colon = key.rfind(':'); colon != std::string::npos) {
      nodePath = key.substr(0, colon);
      typeName = key.substr(colon + 1);
    }
    std::string p = path + "/" + key;
    GameObject* target = nodePath.empty() ? root : root->FindChild(nodePath);
    if (!target) return r.Fail(p, "no node \"" + nodePath + "\" in the instance");
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) return r.Fail(p, "unknown component \"" + typeName + "\"");
    Component* c = nullptr;
    for (auto& comp : target->components()) {
      const Component& each = *comp;
      if (std::type_index(typeid(each)) == type->type) c = comp.get();
    }
    if (!c) return r.Fail(p, "the instance has no " + typeName);
    if (!it->is_object()) return r.Fail(p, "expected an object");
    if (std::find(done.begin(), done.end(), c) != done.end())
      return r.Fail(p, "overrides the same " + typeName + " as an earlier key");
    done.push_back(c);
    ReadEnabled(*c, *it, r, p);
    if (!r.failed()) type->read(*c, *it, r, p);
    if (r.failed()) return;
  }
}

// The root of a template instance: the named template built with its own reader (its node
// paths start at its own root and its references resolve inside it).
GameObject* BuildInstanceRoot(const json& node, TemplateReader& outer, const std::string& path, Transform* parent) {
  std::string sub;
  ReadJson(node["template"], sub, outer, path + "/template");
  if (outer.failed()) return nullptr;
  auto data = Resources::LoadTemplate(sub);
  if (!data) {
    outer.Fail(path + "/template", "template \"" + sub + "\" not found or not valid");
    return nullptr;
  }
  if (g_instanceDepth > kMaxInstanceDepth) {
    outer.Fail(path + "/template", "templates nest too deep (does \"" + sub + "\" include itself?)");
    return nullptr;
  }
  ++g_instanceDepth;
  TemplateReader inner;
  inner.file = sub + ".json";
  GameObject* go = BuildNode(*data, inner, "", parent);
  --g_instanceDepth;
  if (inner.failed()) outer.error = inner.error;
  return go;
}

void ResolvePending(TemplateReader& r) {
  for (auto& resolve : r.pending) {
    resolve();
    if (r.failed()) break;
  }
  r.pending.clear();
}

// One path for every node: a plain node or a template instance gets its placement, then an
// instance its overrides, then both their components and children; the references of a
// template resolve once its whole tree exists.
GameObject* BuildNode(const json& node, TemplateReader& r, const std::string& path, Transform* parent) {
  if (!node.is_object()) {
    r.Fail(path, "expected an object node");
    return nullptr;
  }
  // Plain children and instances together: a file nested deeper than this is not a level.
  if (g_nodeDepth >= kMaxNodeDepth) {
    r.Fail(path, "nodes nest deeper than " + std::to_string(kMaxNodeDepth) + " levels");
    return nullptr;
  }
  ++g_nodeDepth;
  struct Leave {
    ~Leave() { --g_nodeDepth; }
  } leave;

  const bool isInstance = node.contains("template");
  const bool isRoot = r.root == nullptr;
  GameObject* go = isInstance ? BuildInstanceRoot(node, r, path, parent) : GameObject::Create("GameObject", parent);
  if (!go || r.failed()) return go;
  if (isRoot) r.root = go;
  ReadPlacement(go, node, r, path);  // an instance's own keys replace its template root's
  if (auto ov = node.find("override"); isInstance && ov != node.end() && !r.failed())
    ApplyOverrides(go, *ov, r, path + "/override");
  if (auto cs = node.find("components"); cs != node.end() && !r.failed()) {
    if (!cs->is_array())
      r.Fail(path + "/components", "expected an array");
    else
      for (size_t i = 0; i < cs->size() && !r.failed(); ++i)
        ReadComponent(go, (*cs)[i], r, path + "/components/" + std::to_string(i));
  }
  if (auto ch = node.find("children"); ch != node.end() && !r.failed()) {
    if (!ch->is_array())
      r.Fail(path + "/children", "expected an array");
    else
      for (size_t i = 0; i < ch->size() && !r.failed(); ++i)
        BuildNode((*ch)[i], r, path + "/children/" + std::to_string(i), &go->transform());
  }
  if (isRoot && !r.failed()) ResolvePending(r);
  return go;
}

// How many objects building a node would make, counted before anything is built, so a file
// that multiplies templates (six instances of a template of six instances, seven deep) is
// refused at once instead of building for minutes. Each template is counted once; counts
// stop just past the limit; nesting that the builder refuses anyway is left to it.
class ObjectCount {
 public:
  uint64_t Node(const json& node, int depth = 0) {
    if (!node.is_object() || depth >= kMaxNodeDepth) return 0;
    uint64_t n = 1;
    if (auto t = node.find("template"); t != node.end() && t->is_string()) n = Template(t->get<std::string>(), depth);
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
      for (const json& child : *ch) {
        n = Capped(n + Node(child, depth + 1));
        if (n > kMaxObjects) break;
      }
    return n;
  }

 private:
  static uint64_t Capped(uint64_t n) { return std::min(n, kMaxObjects + 1); }
  uint64_t Template(const std::string& path, int depth) {
    if (auto it = counted_.find(path); it != counted_.end()) return it->second;
    auto data = Resources::LoadTemplate(path);
    if (!data) return 0;
    counted_[path] = 0;  // a template that includes itself adds nothing while it is counted
    return counted_[path] = Node(*data, depth);
  }
  std::map<std::string, uint64_t> counted_;
};

bool TooManyObjects(uint64_t objects, const std::string& file, const std::string& path) {
  if (objects <= kMaxObjects) return false;
  TemplateReader r;
  r.file = file;
  r.Fail(path, "would make more than " + std::to_string(kMaxObjects) + " objects; nothing was built");
  g_lastError = r.error;
  log::Error("{0}", r.error);
  return true;
}

GameObject* Finish(GameObject* go, TemplateReader& r) {
  Engine& e = Engine::Get();
  if (r.failed()) {
    g_lastError = r.error;
    log::Error("{0}", r.error);
    if (go) e.DiscardBuilt(go);
    e.EndBuild(nullptr);
    return nullptr;
  }
  g_lastError.clear();
  e.EndBuild(go);
  return go;
}

}  // namespace

bool Exists(const std::string& path) { return Resources::Find(path, ".json").has_value(); }

GameObject* InstantiateJson(const json& node, const std::string& file, Transform* parent) {
  if (TooManyObjects(ObjectCount().Node(node), file, "")) return nullptr;
  Engine::Get().BeginBuild();
  TemplateReader r;
  r.file = file;
  GameObject* go = BuildNode(node, r, "", parent);
  return Finish(go, r);
}

GameObject* Instantiate(const std::string& path, Transform* parent) {
  auto data = Resources::LoadTemplate(path);
  if (!data) {
    g_lastError = Exists(path) ? path + ".json: not valid JSON" : "template \"" + path + "\" not found";
    return nullptr;
  }
  return InstantiateJson(*data, path + ".json", parent);
}

bool InstantiateScene(const std::string& name, const json& scene) {
  std::string file = "Scenes/" + name + ".json";
  auto objs = scene.find("objects");
  if (!scene.is_object() || objs == scene.end() || !objs->is_array()) {
    log::Error("{0}: /objects: expected an array of objects", file);
    return false;
  }
  ObjectCount count;
  uint64_t objects = 0;
  for (const json& obj : *objs) objects = std::min(objects + count.Node(obj), kMaxObjects + 1);
  if (TooManyObjects(objects, file, "/objects")) return false;
  // Every object of the scene exists before any of their hooks run, so a component's
  // creation hook can find the scene's other objects whatever their order in the file.
  Engine& e = Engine::Get();
  e.BeginBuild();
  std::vector<GameObject*> roots;
  bool ok = true;
  for (size_t i = 0; i < objs->size(); ++i) {
    TemplateReader r;
    r.file = file;
    GameObject* go = BuildNode((*objs)[i], r, "/objects/" + std::to_string(i), nullptr);
    if (r.failed()) {
      g_lastError = r.error;
      log::Error("{0}", r.error);
      if (go) e.DiscardBuilt(go);
      ok = false;
      continue;
    }
    roots.push_back(go);
  }
  e.EndBuild(roots);
  return ok;
}

const std::string& LastError() { return g_lastError; }

}  // namespace eng::Templates
