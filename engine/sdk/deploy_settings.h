// Deployment settings: the keys and ids the outside services are configured with (the ad
// SDK's application key, the attribution developer key, the store's application id). They
// live in the assets file "Settings/deploy.json", never in code, and are never logged.
#pragma once
#include <optional>
#include <string>

namespace eng::sdk::DeploySettings {

constexpr const char* kFile = "Settings/deploy.json";

// The text under `field`; absent (with one error line naming the file and the field) when
// the file or the field is missing or not a text.
std::optional<std::string> Get(const std::string& field);

}  // namespace eng::sdk::DeploySettings
