/*
 * Each overload turns its arguments into a parameter list and appends one event to the local event
 * log.
 */
#include "engine/sdk/event_analytics.h"

#include "engine/sdk/event_log.h"

namespace eng::sdk::EventAnalytics {

void LogEvent(const std::string& name) { EventLog::Append(kSdkName, name, {}); }

void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
  EventLog::Append(kSdkName, name, {{parameterName, parameterValue}});
}

void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  // A list of pairs, so the caller's order and repeated names are kept.
  EventLog::Params params;
  for (const Parameter& p : parameters) params.emplace_back(p.name, p.value);
  EventLog::Append(kSdkName, name, params);
}

}  // namespace eng::sdk::EventAnalytics
