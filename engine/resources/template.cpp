#include "engine/resources/template.h"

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
int g_depth = 0;  // nesting of template instances, to stop self-including templates

constexpr const char* kNodeKeys[] = {"name", "tag", "active", "position", "rotation", "scale",
                                     "components", "children", "template", "override"};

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
      if (it->is_number()) v = glm::vec3(it->get<float>());
      else ReadJson(*it, v, r, p);
      go->transform().SetLocalScale(v);
    }
    if (r.failed()) return;
  }
}

void ReadComponent(GameObject* go, const json& cj, TemplateReader& r, const std::string& path) {
  if (!cj.is_object()) return r.Fail(path, "expected a component object");
  auto t = cj.find("type");
  if (t == cj.end() || !t->is_string()) return r.Fail(path + "/type", "missing component type");
  const ComponentType* type = ComponentRegistry::Find(t->get<std::string>());
  if (!type) return r.Fail(path + "/type", "unknown component \"" + t->get<std::string>() + "\"");
  Component* c = type->add(*go);
  if (auto en = cj.find("enabled"); en != cj.end()) {
    // "enabled" is a field of every component
    bool b = true;
    ReadJson(*en, b, r, path + "/enabled");
    c->SetEnabled(b);
    json rest = cj;
    rest.erase("enabled");
    type->read(*c, rest, r, path);
  } else {
    type->read(*c, cj, r, path);
  }
}

GameObject* BuildNode(const json& node, TemplateReader& r, const std::string& path, Transform* parent);

void ApplyOverrides(GameObject* root, const json& ov, TemplateReader& r, const std::string& path) {
  if (!ov.is_object()) return r.Fail(path, "expected an object");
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
    for (auto& comp : target->components())
      if (std::type_index(typeid(*comp)) == type->type) c = comp.get();
    if (!c) return r.Fail(p, "the instance has no " + typeName);
    if (!it->is_object()) return r.Fail(p, "expected an object");
    type->read(*c, *it, r, p);
    if (r.failed()) return;
  }
}

GameObject* BuildInstance(const json& node, TemplateReader& outer, const std::string& path, Transform* parent) {
  std::string sub;
  ReadJson(node["template"], sub, outer, path + "/template");
  if (outer.failed()) return nullptr;
  auto data = Resources::LoadTemplate(sub);
  if (!data) {
    outer.Fail(path + "/template", "template \"" + sub + "\" not found or not valid");
    return nullptr;
  }
  if (g_depth > 16) {
    outer.Fail(path + "/template", "templates nest too deep (does \"" + sub + "\" include itself?)");
    return nullptr;
  }
  bool isRoot = outer.root == nullptr;
  ++g_depth;
  TemplateReader inner;
  inner.file = sub + ".json";
  GameObject* go = BuildNode(*data, inner, "", parent);
  --g_depth;
  if (inner.failed()) {
    outer.error = inner.error;
    return go;
  }
  // The instance node's own keys replace the template root's.
  json own = json::object();
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() != "template" && it.key() != "override" && it.key() != "components" && it.key() != "children")
      own[it.key()] = it.value();
  if (isRoot) outer.root = go;
  ReadPlacement(go, own, outer, path);
  if (auto ov = node.find("override"); ov != node.end() && !outer.failed()) ApplyOverrides(go, *ov, outer, path + "/override");
  if (auto cs = node.find("components"); cs != node.end() && !outer.failed()) {
    if (!cs->is_array()) outer.Fail(path + "/components", "expected an array");
    else
      for (size_t i = 0; i < cs->size() && !outer.failed(); ++i)
        ReadComponent(go, (*cs)[i], outer, path + "/components/" + std::to_string(i));
  }
  if (auto ch = node.find("children"); ch != node.end() && !outer.failed()) {
    if (!ch->is_array()) outer.Fail(path + "/children", "expected an array");
    else
      for (size_t i = 0; i < ch->size() && !outer.failed(); ++i)
        BuildNode((*ch)[i], outer, path + "/children/" + std::to_string(i), &go->transform());
  }
  if (isRoot && !outer.failed()) {
    outer.root = go;
    for (auto& resolve : outer.pending) {
      resolve();
      if (outer.failed()) break;
    }
    outer.pending.clear();
  }
  return go;
}

GameObject* BuildNode(const json& node, TemplateReader& r, const std::string& path, Transform* parent) {
  if (!node.is_object()) {
    r.Fail(path, "expected an object node");
    return nullptr;
  }
  if (node.contains("template")) return BuildInstance(node, r, path, parent);
  GameObject* go = GameObject::Create("GameObject", parent);
  bool isRoot = r.root == nullptr;
  if (isRoot) r.root = go;
  ReadPlacement(go, node, r, path);
  if (auto cs = node.find("components"); cs != node.end() && !r.failed()) {
    if (!cs->is_array()) r.Fail(path + "/components", "expected an array");
    else
      for (size_t i = 0; i < cs->size() && !r.failed(); ++i)
        ReadComponent(go, (*cs)[i], r, path + "/components/" + std::to_string(i));
  }
  if (auto ch = node.find("children"); ch != node.end() && !r.failed()) {
    if (!ch->is_array()) r.Fail(path + "/children", "expected an array");
    else
      for (size_t i = 0; i < ch->size() && !r.failed(); ++i)
        BuildNode((*ch)[i], r, path + "/children/" + std::to_string(i), &go->transform());
  }
  if (isRoot && !r.failed()) {
    // References resolve once this template's whole tree exists.
    for (auto& resolve : r.pending) {
      resolve();
      if (r.failed()) break;
    }
    r.pending.clear();
  }
  return go;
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
