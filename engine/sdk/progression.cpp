/*
 * Maps progression and design events to entries of the local event log; the initialised flag is
 * kept apart and does not affect what is logged.
 */
#include "engine/sdk/progression.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/sdk/event_log.h"

namespace eng::sdk::Progression {
namespace {
bool g_initialized = false;
}

const char* StatusName(Status s) {
  switch (s) {
    case Status::Start:
      return "start";
    case Status::Complete:
      return "complete";
    // Covers Fail and also any value outside the enum, so the result is never null.
    default:
      return "fail";
  }
}

void Initialize() {
  g_initialized = true;
  log::Info("progression: initialised");
}

bool IsInitialized() { return g_initialized; }

void AddProgressionEvent(Status status, const std::string& progression01) {
  EventLog::Append(kSdkName, StatusName(status), {{"progression01", progression01}});
}

void AddDesignEvent(const std::string& eventId) { EventLog::Append(kSdkName, eventId, {}); }

void AddDesignEvent(const std::string& eventId, float value) {
  // Log parameters are texts, so the number is formatted first.
  EventLog::Append(kSdkName, eventId, {{"value", Format("{0}", value)}});
}

void Reset() { g_initialized = false; }

}  // namespace eng::sdk::Progression
