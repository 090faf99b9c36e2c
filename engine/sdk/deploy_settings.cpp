#include "engine/sdk/deploy_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace eng::sdk::DeploySettings {

std::optional<std::string> Get(const std::string& field) {
  auto json = Resources::LoadJson("Settings/deploy", ".json");
  if (!json) {
    // A file that is there but does not parse has said so in its own line, once.
    if (!Resources::Find("Settings/deploy", ".json"))
      log::Error("{0}: missing or unreadable; field \"{1}\" has no value", kFile, field);
    return std::nullopt;
  }
  auto it = json->find(field);
  if (it == json->end() || !it->is_string()) {
    log::Error("{0}: field \"{1}\" is missing or not a text", kFile, field);
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace eng::sdk::DeploySettings
