#include "engine/sdk/event_log.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;

namespace eng::sdk::EventLog {
namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL,"
    " sdk TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";

struct State {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  std::string file;
  bool warnedUnavailable = false;
};
State& S() {
  static State s;
  return s;
}

std::string ParamsJson(const Params& params) {
  nlohmann::json arr = nlohmann::json::array();
  for (const auto& [k, v] : params) arr.push_back({k, v});
  return arr.dump();
}

Params ParseParams(const std::string& text) {
  Params out;
  nlohmann::json arr = nlohmann::json::parse(text, nullptr, false);
  if (!arr.is_array()) return out;
  for (const auto& kv : arr)
    if (kv.is_array() && kv.size() == 2 && kv[0].is_string() && kv[1].is_string())
      out.emplace_back(kv[0].get<std::string>(), kv[1].get<std::string>());
  return out;
}

bool OpenFile(const std::string& file, std::string& why) {
  State& s = S();
  if (sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    why = s.db ? sqlite3_errmsg(s.db) : "cannot open";
    Close();
    return false;
  }
  sqlite3_busy_timeout(s.db, 2000);
  bool ok = sqlite3_exec(s.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(s.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(s.db, kCreate, nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(s.db, "INSERT INTO events(time_ms, sdk, name, params) VALUES(?1, ?2, ?3, ?4)", -1,
                               &s.insert, nullptr) == SQLITE_OK;
  if (!ok) {
    why = sqlite3_errmsg(s.db);
    Close();
    return false;
  }
  s.file = file;
  return true;
}

// The log beside the store; reopened when the store moved to another folder.
bool Ready() {
  State& s = S();
  const std::string& dir = Store::DataDir();
  if (dir.empty()) return false;
  std::string file = FilePath(dir);
  if (s.db && s.file == file) return true;
  Close();
  std::string why;
  if (OpenFile(file, why)) return true;
  // An unreadable log is kept aside for inspection; events go to a fresh one.
  std::error_code ec;
  std::string aside = file + ".broken";
  fs::rename(file, aside, ec);
  for (const char* extra : {"-wal", "-shm"}) fs::rename(file + extra, aside + extra, ec);
  log::Warning("event log: {0} is unreadable ({1}); moved it to {2}", file, why, aside);
  return OpenFile(file, why);
}

}  // namespace

std::string FilePath(const std::string& dataDir) { return (fs::path(dataDir) / "events.db").string(); }

void Append(const std::string& sdk, const std::string& name, const Params& params) {
  State& s = S();
  if (!Ready()) {
    // Said once until a folder is available again, not for every event.
    if (!s.warnedUnavailable)
      log::Warning("event log: no data folder is open; {0} event \"{1}\" and later ones not recorded", sdk, name);
    s.warnedUnavailable = true;
    return;
  }
  s.warnedUnavailable = false;
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  std::string paramsText = ParamsJson(params);
  sqlite3_bind_int64(s.insert, 1, now.count());
  sqlite3_bind_text(s.insert, 2, sdk.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s.insert, 4, paramsText.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(s.insert) != SQLITE_DONE)
    log::Warning("event log: writing {0} event \"{1}\" to {2} failed: {3}", sdk, name, s.file, sqlite3_errmsg(s.db));
  sqlite3_reset(s.insert);
  sqlite3_clear_bindings(s.insert);
}

std::vector<Event> ReadAll(const std::string& dataDir) {
  std::vector<Event> out;
  std::string file = FilePath(dataDir);
  std::error_code ec;
  if (!fs::exists(file, ec)) return out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    log::Error("event log: cannot open {0}: {1}", file, db ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_close(db);
    return out;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT seq, time_ms, sdk, name, params FROM events ORDER BY seq", -1, &st, nullptr) !=
      SQLITE_OK) {
    log::Error("event log: cannot read {0}: {1}", file, sqlite3_errmsg(db));
    sqlite3_close(db);
    return out;
  }
  auto text = [st](int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
  };
  while (sqlite3_step(st) == SQLITE_ROW) {
    Event e;
    e.seq = sqlite3_column_int64(st, 0);
    e.timeMs = sqlite3_column_int64(st, 1);
    e.sdk = text(2);
    e.name = text(3);
    e.params = ParseParams(text(4));
    out.push_back(std::move(e));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

std::string ToLine(const Event& e) {
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  for (const auto& [k, v] : e.params) obj[k] = v;
  return Format("{0} {1} {2} {3}", e.seq, e.sdk, e.name, obj.dump());
}

void Close() {
  State& s = S();
  if (s.insert) sqlite3_finalize(s.insert);
  if (s.db) sqlite3_close(s.db);
  s.insert = nullptr;
  s.db = nullptr;
  s.file.clear();
}

}  // namespace eng::sdk::EventLog
