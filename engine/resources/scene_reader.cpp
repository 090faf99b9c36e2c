// Scene loading: the engine's scenes are read from assets/Scenes/NAME.json and built from
// templates. Installed into core at start-up, so core knows no file or template.
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"

namespace eng {
namespace {

std::function<bool()> ReadSceneFile(const std::string& name) {
  std::shared_ptr<const nlohmann::json> data = Resources::LoadScene(name);
  if (!data) return {};
  return [name, data] { return Templates::InstantiateScene(name, *data); };
}

const bool g_installed = (Engine::SetSceneReader(&ReadSceneFile), true);

}  // namespace
}  // namespace eng
