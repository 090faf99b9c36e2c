/*
 * Routes game events to three services: progression, attribution and event analytics.
 * FirebaseManager::OnSendEvent picks a branch by the event's name and calls GaManager and
 * AppsFlyerManager, which wrap their services, while event analytics is called directly. Numbers
 * matter only to the progression service's custom events, so ParseNumber decides which form of
 * design event is sent. AppsFlyerManager sets up its service in Start and GaManager in Awake.
 */
#include "services/analytics.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/core/log.h"
#include "engine/sdk/attribution.h"
#include "engine/sdk/deploy_settings.h"
#include "engine/sdk/event_analytics.h"
#include "engine/sdk/progression.h"

namespace mf {
namespace {

namespace analytics = eng::sdk::EventAnalytics;

// A whole text as a number (surrounding white space allowed); absent otherwise.
std::optional<float> ParseNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtof sets errno only on failure and never clears it, so an ERANGE left by an earlier call
  // would otherwise reject a good number.
  errno = 0;
  float v = std::strtof(begin, &end);
  // An unmoved end pointer means no number was found at all. ERANGE catches values a float cannot
  // hold, such as "1e50".
  if (end == begin || errno == ERANGE) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  // Anything left after the number and its trailing white space rejects the whole text: "12 "
  // gives 12, but "12abc" stops at the "a" and gives nothing.
  if (*end != '\0') return std::nullopt;
  return v;
}

}  // namespace

// ---- FirebaseManager: the facade every report goes through ----

void FirebaseManager::OnSendEvent(const std::string& eventName, const std::string& sub, const std::string& value,
                                  bool lvup) {
  const std::vector<analytics::Parameter> levelParam{{analytics::kParameterLevel, value}};
  // An event without a name is dropped before any service hears of it.
  if (eventName.empty()) return;

  // The names are compared exactly, including case; a name that matches none of the branches is
  // dropped without a log line.
  if (eventName == "Custom") {
    if (auto number = ParseNumber(value)) {
      GaManager::Inst()->SetDesignEvent(sub, *number);
    } else {
      // The progression service takes numbers only; report the event without its value.
      eng::log::Warning("analytics: value \"{0}\" of custom event \"{1}\" is not a number; sent without it", value,
                        sub);
      // This overload carries no number, so the event is still counted under its name instead of
      // being reported with a made-up 0.
      GaManager::Inst()->SetDesignEvent(sub);
    }
    // These two services receive the value as text, so it reaches them unchanged even when it
    // failed to parse as a number.
    AppsFlyerManager::Inst()->SendEvent(eventName, sub, value);
    analytics::LogEvent(eventName, sub, value);
  } else if (eventName == "LevelStart") {
    GaManager::Inst()->OnProgressLvStart(value);
    AppsFlyerManager::Inst()->SendEvent(eventName, sub, value);
    // Event analytics gets its own predefined event name with the level as a parameter, whereas
    // attribution above keeps the game's event name.
    analytics::LogEvent(analytics::kEventLevelStart, levelParam);
  } else if (eventName == "LevelPorogress") {
    GaManager::Inst()->OnProgressLvClear(value);
    AppsFlyerManager::Inst()->SendEvent("level_end", "", "");
    analytics::LogEvent(analytics::kEventLevelEnd, levelParam);
    if (lvup) {
      AppsFlyerManager::Inst()->SendEvent(eventName, sub, value);
      analytics::LogEvent(analytics::kEventLevelUp, levelParam);
    } else {
      GaManager::Inst()->OnProgressLvFail(value);
      AppsFlyerManager::Inst()->SendEvent(eventName, sub, value);
    }
  }
}

void FirebaseManager::OnSendEventAds(const std::string& eventName, const std::string& sub, const std::string& value) {
  AppsFlyerManager::Inst()->SendEvent(eventName, "", "");
  analytics::LogEvent(eventName);
}

// ---- AppsFlyerManager: the attribution service ----

void AppsFlyerManager::Start() {
  // A setting missing from the deployment settings becomes an empty string, and the service is
  // still initialised and started with it.
  devKey = eng::sdk::DeploySettings::Get("attributionDevKey").value_or("");
  appID = eng::sdk::DeploySettings::Get("storeAppId").value_or("");
  getConversionData = false;
  eng::sdk::Attribution::Init(devKey, appID, nullptr);
  eng::sdk::Attribution::Start();
}

void AppsFlyerManager::SendEvent(const std::string& stEvent, const std::string& dic1, const std::string& dic2) {
  std::map<std::string, std::string> values;
  values[dic1] = dic2;
  eng::sdk::Attribution::SendEvent(stEvent, values);
}

void AppsFlyerManager::OnLvTrack(const std::string& _lv) { eng::sdk::Attribution::DebugLog("af_level", _lv); }

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
  eng::sdk::Attribution::DebugLog("didReceiveConversionData", conversionData);
  eng::sdk::Attribution::CallbackStringToMap(conversionData);
}

void AppsFlyerManager::onConversionDataFail(const std::string& error) {
  eng::sdk::Attribution::DebugLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerManager::onAppOpenAttribution(const std::string& attributionData) {
  eng::sdk::Attribution::DebugLog("onAppOpenAttribution", attributionData);
  eng::sdk::Attribution::CallbackStringToMap(attributionData);
}

void AppsFlyerManager::onAppOpenAttributionFailure(const std::string& error) {
  eng::sdk::Attribution::DebugLog("onAppOpenAttributionFailure", error);
}

// ---- GaManager: the progression service ----

void GaManager::Awake() {
  // The override replaces the base class's Awake, so that has to be called explicitly to keep its
  // part of the set-up.
  GSingletonMono<GaManager>::Awake();
  eng::sdk::Progression::Initialize();
}

void GaManager::SetDesignEvent(const std::string& eventName, float eventValue) {
  eng::sdk::Progression::AddDesignEvent(eventName, eventValue);
}

void GaManager::SetDesignEvent(const std::string& eventName) { eng::sdk::Progression::AddDesignEvent(eventName); }

// The three level reports differ only in their status; the level goes through as text, without
// being parsed or checked.
void GaManager::OnProgressLvStart(const std::string& level) {
  eng::sdk::Progression::AddProgressionEvent(eng::sdk::Progression::Status::Start, level);
}

void GaManager::OnProgressLvClear(const std::string& level) {
  eng::sdk::Progression::AddProgressionEvent(eng::sdk::Progression::Status::Complete, level);
}

void GaManager::OnProgressLvFail(const std::string& level) {
  eng::sdk::Progression::AddProgressionEvent(eng::sdk::Progression::Status::Fail, level);
}

}  // namespace mf
