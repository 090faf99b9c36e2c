// Stand-in for the event analytics SDK: named events with string parameters. Every event is
// appended to the local event log under the SDK name "analytics".
#pragma once
#include <string>
#include <vector>

namespace eng::sdk::EventAnalytics {

constexpr const char* kSdkName = "analytics";
// The SDK's predefined events and parameter.
constexpr const char* kEventLevelStart = "level_start";
constexpr const char* kEventLevelEnd = "level_end";
constexpr const char* kEventLevelUp = "level_up";
constexpr const char* kParameterLevel = "level";

struct Parameter {
  std::string name;
  std::string value;
};

void LogEvent(const std::string& name);
void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

}  // namespace eng::sdk::EventAnalytics
