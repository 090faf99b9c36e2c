// Stand-in for the install-attribution SDK: in-app events carrying a text map. Init takes
// the developer key and the store's application id (kept in memory only, never logged);
// Start begins delivery. Every in-app event is appended to the local event log under the
// SDK name "attribution".
#pragma once
#include <map>
#include <string>

namespace eng::sdk::Attribution {

constexpr const char* kSdkName = "attribution";

// Receives conversion and attribution data; the game starts the SDK without one.
class ConversionListener {
 public:
  virtual ~ConversionListener() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

void Init(const std::string& devKey, const std::string& appId, ConversionListener* listener);
void Start();
bool IsStarted();
void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
// The SDK's own debug log: one line "attribution: <label> <data>".
void DebugLog(const std::string& label, const std::string& data);
// Callback data (a JSON object) as a text map; empty when it does not parse.
std::map<std::string, std::string> CallbackStringToMap(const std::string& data);
// Forgets the configuration (between tests).
void Reset();

}  // namespace eng::sdk::Attribution
