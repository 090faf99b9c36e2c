/*
 * Keeps one map from C++ type to name: SetName overwrites an earlier entry, and Name returns a
 * pointer into the map instead of a copy.
 */
#include "engine/core/component_types.h"

#include <unordered_map>

namespace eng::ComponentTypes {
namespace {

// Built on first call, so a static initialiser in another source file can register a name whatever
// the initialisation order.
std::unordered_map<std::type_index, std::string>& Names() {
  static std::unordered_map<std::type_index, std::string> names;  // filled by static initialisers
  return names;
}

}  // namespace

void SetName(const std::type_index& type, const std::string& name) { Names()[type] = name; }

const std::string* Name(const std::type_index& type) {
  auto it = Names().find(type);
  return it == Names().end() ? nullptr : &it->second;
}

}  // namespace eng::ComponentTypes
