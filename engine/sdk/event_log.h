// The local event log of the analytics stand-ins.
//
// Every event an analytics stand-in receives is appended, with the SDK's name and the
// event's parameters (ordered key/value texts), to an SQLite table in "events.db" beside
// the player store (eng::Store::DataDir()). Each append is its own durable transaction, so
// a crash loses at most the event being written. `marblefall events` prints the log.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng::sdk::EventLog {

using Params = std::vector<std::pair<std::string, std::string>>;

struct Event {
  long long seq = 0;    // order of arrival, from 1
  long long timeMs = 0;  // wall clock, milliseconds since the epoch
  std::string sdk;
  std::string name;
  Params params;
};

// Appends to the log in the store's current data folder; one warning and nothing written
// when no store folder is known or the file cannot be written.
void Append(const std::string& sdk, const std::string& name, const Params& params);
// Every event in the log of `dataDir`, oldest first; empty when there is no log.
std::vector<Event> ReadAll(const std::string& dataDir);
std::string FilePath(const std::string& dataDir);
// One printable line: "<seq> <sdk> <name> <params as a JSON object>".
std::string ToLine(const Event& e);
// Closes the open log file (it reopens on the next append).
void Close();

}  // namespace eng::sdk::EventLog
