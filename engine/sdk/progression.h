// Stand-in for the progression analytics SDK: progression events (start, complete, fail of
// a named progression) and design events with an optional value. Every event is appended
// to the local event log under the SDK name "progression": progression events as
// "start"/"complete"/"fail" with the parameter "progression01", design events under their
// own name with the parameter "value" when they carry one.
#pragma once
#include <string>

namespace eng::sdk::Progression {

constexpr const char* kSdkName = "progression";

enum class Status { Start, Complete, Fail };
const char* StatusName(Status s);  // "start", "complete", "fail"

void Initialize();
bool IsInitialized();
void AddProgressionEvent(Status status, const std::string& progression01);
void AddDesignEvent(const std::string& eventId);
void AddDesignEvent(const std::string& eventId, float value);
void Reset();

}  // namespace eng::sdk::Progression
