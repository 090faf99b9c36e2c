#include "app/events_command.h"

#include <cstdio>

#include "engine/sdk/event_log.h"
#include "engine/store/store.h"

namespace mf {

int RunEventsCommand(const std::string& dataDir) {
  // Opening the store resolves the default folder the game itself would use.
  const bool openedHere = !eng::Store::IsOpen();
  if (openedHere && !eng::Store::Open(dataDir)) return 1;
  const std::string dir = eng::Store::DataDir();
  if (openedHere) eng::Store::Close();

  auto events = eng::sdk::EventLog::ReadAll(dir);
  if (events.empty()) std::fprintf(stderr, "no events in %s\n", eng::sdk::EventLog::FilePath(dir).c_str());
  for (const auto& e : events) std::printf("%s\n", eng::sdk::EventLog::ToLine(e).c_str());
  return 0;
}

}  // namespace mf
