/*
 * Keeps the component types in two process-wide maps: the one by name owns the records, the one by
 * type points into them. Add fills both, and the lookups answer null for an unknown key.
 */
#include "engine/resources/registry.h"

#include <map>

#include "engine/core/component_types.h"

namespace eng {
namespace {
// Built on first use, so a static registration object in another source file can call Add whatever
// the initialisation order.
std::map<std::string, ComponentType>& ByName() {
  static std::map<std::string, ComponentType> m;
  return m;
}
std::map<std::type_index, const ComponentType*>& ByType() {
  static std::map<std::type_index, const ComponentType*> m;
  return m;
}
}  // namespace

const char* JsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::number_float:
      return "a decimal number";
    default:
      return "an integer";
  }
}

// An empty path or "." means the root itself; until the root is set, the answer is null.
GameObject* TemplateReader::Node(const std::string& nodePath) const {
  if (!root) return nullptr;
  if (nodePath.empty() || nodePath == ".") return root;
  return root->FindChild(nodePath);
}

void ComponentRegistry::Add(ComponentType type) {
  auto& m = ByName();
  std::string name = type.name;
  ComponentTypes::SetName(type.type, name);
  auto [it, inserted] = m.insert_or_assign(name, std::move(type));
  // std::map nodes stay in place, so this address survives later insertions.
  ByType()[it->second.type] = &it->second;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
  auto it = ByName().find(name);
  return it == ByName().end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::FindByType(const std::type_index& type) {
  auto it = ByType().find(type);
  return it == ByType().end() ? nullptr : it->second;
}

}  // namespace eng
