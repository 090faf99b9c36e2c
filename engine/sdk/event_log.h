// The local event log of the analytics stand-ins.
//
// Every event an analytics stand-in receives is appended, with the SDK's name and the
// event's parameters (ordered key/value texts), to an SQLite table in "events.db" beside
// the player store (eng::Store::DataDir()). The events of one frame are handed to the disk
// writer at the frame's end and written in one durable transaction, so the frame never waits
// on the disk and a crash loses at most the frame being written. Events that could not be
// written (a full disk) stay in memory and go with the next frame's. `marblefall events`
// prints the log.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng::sdk::EventLog {

using Params = std::vector<std::pair<std::string, std::string>>;

struct Event {
  long long seq = 0;     // order of arrival, from 1
  long long timeMs = 0;  // wall clock, milliseconds since the epoch
  std::string sdk;
  std::string name;
  Params params;
};

// Appends to the log in the store's current data folder (written at the end of the frame);
// one warning and nothing kept when no store folder is known.
void Append(const std::string& sdk, const std::string& name, const Params& params);
// Hands the events appended so far to the disk writer (done at the end of every frame).
void HandOver();
// Every event in the log of `dataDir`, oldest first (after the writer has written what was
// handed over); empty when there is no log.
std::vector<Event> ReadAll(const std::string& dataDir);
std::string FilePath(const std::string& dataDir);
// One printable line: "<seq> <sdk> <name> <params as a JSON object>".
std::string ToLine(const Event& e);
// Writes what is pending (waiting for the writer) and closes the log file; it reopens on the
// next append. False, with one line, when some events could not be written.
bool Close();

}  // namespace eng::sdk::EventLog
