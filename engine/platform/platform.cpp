#include "engine/platform/platform.h"

#include <optional>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace eng::Platform {
namespace {

constexpr const char* kFallbackPackageId = "com.marblefall.game";

Id BuildId() {
#if defined(__ANDROID__)
  return Id::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return Id::IOS;
#elif defined(__EMSCRIPTEN__)
  return Id::Web;
#else
  return Id::Desktop;
#endif
}

struct State {
  std::optional<Id> forced;
  int targetFrameRate = -1;
  std::optional<std::string> packageId;
  LinkHook linkHook;
};
State& S() {
  static State s;
  return s;
}

std::string PackageIdFromSettings() {
  auto json = Resources::LoadJson("Settings/platform", ".json");
  if (!json) return kFallbackPackageId;
  auto it = json->find("packageId");
  if (it == json->end() || !it->is_string() || it->get<std::string>().empty()) {
    log::Warning("Settings/platform.json: field \"packageId\" is missing or not a text; using {0}", kFallbackPackageId);
    return kFallbackPackageId;
  }
  return it->get<std::string>();
}

}  // namespace

Id Current() { return S().forced ? *S().forced : BuildId(); }

const char* Name(Id id) {
  switch (id) {
    case Id::Android:
      return "android";
    case Id::IOS:
      return "ios";
    case Id::Web:
      return "web";
    default:
      return "desktop";
  }
}

void SetIdForTesting(Id id) { S().forced = id; }
void ResetIdForTesting() { S().forced.reset(); }

int TargetFrameRate() { return S().targetFrameRate; }
void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

const std::string& PackageId() {
  if (!S().packageId) S().packageId = PackageIdFromSettings();
  return *S().packageId;
}
void SetPackageId(const std::string& id) { S().packageId = id; }

void OpenLink(const std::string& url) {
  if (S().linkHook) {
    S().linkHook(url);
    return;
  }
  log::Info("platform: open link {0}", url);
}

LinkHook SetOpenLinkHook(LinkHook hook) {
  LinkHook previous = std::move(S().linkHook);
  S().linkHook = std::move(hook);
  return previous;
}

}  // namespace eng::Platform
