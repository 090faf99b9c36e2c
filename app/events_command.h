// `marblefall events`: prints the analytics event log of a data folder, oldest first.
#pragma once
#include <string>

namespace mf {

// Prints one event a line to stdout; "" = the default data folder. 0 on success, 1 when the
// data folder cannot be opened.
int RunEventsCommand(const std::string& dataDir);

}  // namespace mf
