// The names component types go by (the names templates use: "Pin", "MeshRenderer"). Core
// owns the table so that a component can name its own type; the component registry in
// engine/resources fills it as each type registers.
#pragma once
#include <string>
#include <typeindex>

namespace eng::ComponentTypes {

void SetName(const std::type_index& type, const std::string& name);
// The registered name, or nullptr for a type that never registered.
const std::string* Name(const std::type_index& type);

}  // namespace eng::ComponentTypes
