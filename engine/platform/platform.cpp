/*
 * Answers platform questions from one process-wide record, falling back on the platform fixed at
 * compile time when no test has forced another. A link passes through stages: a hook, if set,
 * takes it untouched; otherwise it is rewritten for the device, then merely logged unless the
 * system opener is on, then checked and handed out. The package id is looked up on first request
 * and kept. The shared record has no lock.
 */
#include "engine/platform/platform.h"

#include <optional>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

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
  bool systemOpener = false;
};
// Built on the first call, so other static initialisers may use these functions without depending
// on the order in which source files are initialised.
State& S() {
  static State s;
  return s;
}

// A settings file that cannot be loaded gives the fallback without a warning from here; one that
// loads but has a missing, non-text or empty id also logs one.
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

// The reference points at the stored string, so a later SetPackageId changes what an earlier
// caller sees. Setting an id before the first call means the settings are not read at all.
const std::string& PackageId() {
  if (!S().packageId) S().packageId = PackageIdFromSettings();
  return *S().packageId;
}
void SetPackageId(const std::string& id) { S().packageId = id; }

std::string LinkForThisDevice(const std::string& url) {
  // A computer has no store app: the store's own scheme becomes its web page.
  const std::string market = "market://details?id=";
  // With a start position of 0, rfind tests only the prefix. Everything after "id=" is carried
  // over unchanged, further parameters included.
  if ((Current() == Id::Desktop || Current() == Id::Web) && url.rfind(market, 0) == 0)
    return "https://play.google.com/store/apps/details?id=" + url.substr(market.size());
  return url;
}

bool IsOpenableLink(const std::string& url) {
  if (url.size() > 2048) return false;
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("market://", 0) != 0) return false;
  // The unsigned type matters: where char is signed, a UTF-8 byte such as 0xC3 would be negative
  // and fail the <= 0x20 test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;  // no spaces or control characters
  return true;
}

void UseSystemLinkOpener(bool on) { S().systemOpener = on; }

void OpenLink(const std::string& url) {
  if (S().linkHook) {
    S().linkHook(url);
    return;
  }
  const std::string link = LinkForThisDevice(url);
  if (!S().systemOpener) {
    log::Info("platform: open link {0}", link);
    return;
  }
  // The check runs on the rewritten link, since that is the text handed on.
  if (!IsOpenableLink(link)) {
    log::Warning("platform: not opening \"{0}\": only web and store links are opened", link.substr(0, 80));
    return;
  }
#if defined(__EMSCRIPTEN__)
  // A new tab that gets no handle back to the game's page.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, link.c_str());
#else
  // SDL starts the system's opener (xdg-open on Linux) as a program of its own, with the
  // link as its one argument: no shell ever reads the link.
  if (SDL_OpenURL(link.c_str()) != 0) log::Warning("platform: could not open {0}: {1}", link, SDL_GetError());
#endif
}

LinkHook SetOpenLinkHook(LinkHook hook) {
  LinkHook previous = std::move(S().linkHook);
  S().linkHook = std::move(hook);
  return previous;
}

}  // namespace eng::Platform
