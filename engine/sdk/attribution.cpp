/*
 * Holds the attribution settings in one process-wide state and passes in-app events on to the
 * local event log.
 */
#include "engine/sdk/attribution.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/sdk/event_log.h"

namespace eng::sdk::Attribution {
namespace {

struct State {
  std::string devKey;  // kept for delivery only; never written anywhere
  std::string appId;
  // Not owned: Reset drops the pointer without deleting it.
  ConversionListener* listener = nullptr;
  bool started = false;
};
State& S() {
  static State s;
  return s;
}

}  // namespace

void Init(const std::string& devKey, const std::string& appId, ConversionListener* listener) {
  State& s = S();
  s.devKey = devKey;
  s.appId = appId;
  s.listener = listener;
  if (devKey.empty() || appId.empty()) log::Warning("attribution: initialised without a developer key or app id");
}

void Start() {
  S().started = true;
  log::Info("attribution: started");
}

bool IsStarted() { return S().started; }

void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
  // A map iterates in key order, so parameters are logged sorted by key.
  EventLog::Params params(values.begin(), values.end());
  EventLog::Append(kSdkName, eventName, params);
}

void DebugLog(const std::string& label, const std::string& data) { log::Info("attribution: {0} {1}", label, data); }

std::map<std::string, std::string> CallbackStringToMap(const std::string& data) {
  std::map<std::string, std::string> out;
  // Malformed input gives a discarded value instead of throwing; it fails the object test, as an
  // array does.
  nlohmann::json obj = nlohmann::json::parse(data, nullptr, false);
  if (!obj.is_object()) return out;
  // Strings lose their quotes, other values become JSON text: {"a":"x","n":3} gives a=x, n=3.
  for (auto it = obj.begin(); it != obj.end(); ++it)
    out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  return out;
}

void Reset() { S() = State{}; }

}  // namespace eng::sdk::Attribution
