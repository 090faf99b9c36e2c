#include "engine/sdk/event_log.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/disk_writer.h"
#include "engine/store/sqlite_file.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;

namespace eng::sdk::EventLog {
namespace {

// A locked log is waited for this long by the writer.
constexpr int kBusyMs = 10000;
// Events kept in memory while the disk refuses them; older ones beyond this are dropped.
constexpr size_t kMaxUnwritten = 100000;

const SqliteFile::Table& EventsTable() {
  static const SqliteFile::Table table{
      "events",
      "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL,"
      " sdk TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)",
      {"seq", "time_ms", "sdk", "name", "params"}};
  return table;
}

struct Row {
  long long timeMs;
  std::string sdk, name, params;
};

// The main thread's events of the current frame, for one file.
struct Pending {
  std::string file;
  std::vector<Row> rows;
  bool handedOver = false;  // the writer has had work from this log since the last Close
  bool warnedUnavailable = false;
};
Pending& P() {
  static Pending p;
  return p;
}

// The writer thread's side: the open file and what the disk refused so far.
struct Writer {
  sqlite3* db = nullptr;
  bool exclusive = false;
  sqlite3_stmt* insert = nullptr;
  std::string file;
  std::vector<Row> unwritten;
  bool failing = false;
  std::string lastFailure;
  std::string failedFile;
  size_t dropped = 0;
  bool lost = false;  // set by the closing job: events never reached the disk
};
// Never destroyed: the writer thread may still use it while the program's statics go away.
Writer& W() {
  static Writer& w = *new Writer();
  return w;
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

// Writer thread from here to HandOver.
void CloseFile() {
  Writer& w = W();
  if (w.insert) sqlite3_finalize(w.insert);
  if (w.db) sqlite3_close(w.db);
  w.insert = nullptr;
  w.db = nullptr;
  w.file.clear();
}

// The log file open for writing; an unreadable one is kept aside and a fresh one started.
bool Ready(const std::string& file, std::string& why) {
  Writer& w = W();
  if (w.db && w.file == file) return true;
  CloseFile();
  SqliteFile::Opened o = SqliteFile::Open(file, EventsTable(), kBusyMs);
  if (o.fault == SqliteFile::Fault::Broken) {
    std::string aside, error;
    if (!SqliteFile::MoveAside(file, aside, error)) {
      why = Format("{0}, and it could not be moved aside: {1}", o.why, error);
      return false;
    }
    DiskWriter::Report(log::Level::Warning,
                       Format("event log: {0} is unreadable ({1}); moved it to {2}", file, o.why, aside));
    o = SqliteFile::Open(file, EventsTable(), kBusyMs);
  }
  if (!o.db) {
    why = o.why;
    return false;
  }
  if (sqlite3_prepare_v2(o.db, "INSERT INTO events(time_ms, sdk, name, params) VALUES(?1, ?2, ?3, ?4)", -1, &w.insert,
                         nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(o.db);
    sqlite3_close(o.db);
    return false;
  }
  w.db = o.db;
  w.exclusive = o.exclusive;
  w.file = file;
  return true;
}

bool InsertAll(const std::vector<Row>& rows, std::string& why) {
  Writer& w = W();
  if (!SqliteFile::Exec(w.db, "BEGIN IMMEDIATE", &why)) return false;
  bool ok = true;
  for (size_t i = 0; ok && i < rows.size(); ++i) {
    const Row& r = rows[i];
    sqlite3_bind_int64(w.insert, 1, r.timeMs);
    sqlite3_bind_text(w.insert, 2, r.sdk.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(w.insert, 3, r.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(w.insert, 4, r.params.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(w.insert) == SQLITE_DONE;
    if (!ok) why = sqlite3_errmsg(w.db);
    sqlite3_reset(w.insert);
    sqlite3_clear_bindings(w.insert);
  }
  if (ok && SqliteFile::Exec(w.db, "COMMIT", &why)) return true;
  SqliteFile::Exec(w.db, "ROLLBACK");
  return false;
}

// One frame's events (after any the disk refused before) in one transaction.
void WriteRows(const std::string& file, std::vector<Row> rows) {
  Writer& w = W();
  if (!w.unwritten.empty()) {
    rows.insert(rows.begin(), std::make_move_iterator(w.unwritten.begin()), std::make_move_iterator(w.unwritten.end()));
    w.unwritten.clear();
  }
  if (rows.empty()) return;
  std::string why;
  if (Ready(file, why) && InsertAll(rows, why)) {
    if (w.failing) DiskWriter::Report(log::Level::Info, Format("event log: writing to {0} again", file));
    w.failing = false;
    if (w.exclusive) CloseFile();  // the disk has room again: reopen sharing the file
    return;
  }
  if (rows.size() > kMaxUnwritten) {
    w.dropped += rows.size() - kMaxUnwritten;
    rows.erase(rows.begin(), rows.begin() + static_cast<long>(rows.size() - kMaxUnwritten));
  }
  w.unwritten = std::move(rows);
  if (!w.failing)
    DiskWriter::Report(log::Level::Warning,
                       Format("event log: writing to {0} failed ({1}); events are kept in memory and written when"
                              " the disk takes them",
                              file, why));
  w.failing = true;
  w.lastFailure = why;
  w.failedFile = file;
}

// Hands the frame's events over at its end.
class HandOverAtFrameEnd : public EngineSystem {
 public:
  void EndOfFrame() override { HandOver(); }
};

}  // namespace

std::string FilePath(const std::string& dataDir) { return (fs::path(dataDir) / "events.db").string(); }

void Append(const std::string& sdk, const std::string& name, const Params& params) {
  Pending& p = P();
  const std::string& dir = Store::DataDir();
  if (dir.empty()) {
    // Said once until a folder is available again, not for every event.
    if (!p.warnedUnavailable)
      log::Warning("event log: no data folder is open; {0} event \"{1}\" and later ones not recorded", sdk, name);
    p.warnedUnavailable = true;
    return;
  }
  p.warnedUnavailable = false;
  std::string file = FilePath(dir);
  if (file != p.file) {
    HandOver();  // the earlier events belong to the earlier folder
    p.file = std::move(file);
  }
  Engine::Get().System<HandOverAtFrameEnd>();
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  p.rows.push_back(Row{now.count(), sdk, name, ParamsJson(params)});
}

void HandOver() {
  Pending& p = P();
  if (p.rows.empty()) return;
  p.handedOver = true;
  DiskWriter::Post([file = p.file, rows = std::move(p.rows)]() mutable { WriteRows(file, std::move(rows)); });
  p.rows = {};
}

std::vector<Event> ReadAll(const std::string& dataDir) {
  std::vector<Event> out;
  HandOver();
  DiskWriter::Drain();
  std::string file = FilePath(dataDir);
  std::error_code ec;
  if (!fs::exists(file, ec)) return out;
  SqliteFile::Opened o = SqliteFile::OpenToRead(file, EventsTable(), 2000);
  if (!o.db) {
    log::Error("event log: cannot read {0}: {1}", file, o.why);
    return out;
  }
  sqlite3* db = o.db;
  if (!o.hasTable) {
    sqlite3_close(db);
    return out;
  }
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

bool Close() {
  Pending& p = P();
  HandOver();
  if (!p.handedOver) return true;
  p.handedOver = false;
  // Quitting waits for the events handed over and tries once more the ones the disk refused.
  DiskWriter::Post([] {
    Writer& w = W();
    if (!w.unwritten.empty()) WriteRows(w.failedFile, {});
    const size_t unwritten = w.unwritten.size() + w.dropped;
    w.lost = unwritten > 0;
    if (w.lost)
      DiskWriter::Report(log::Level::Error, Format("event log: {0} events never reached {1} ({2}); they are lost",
                                                   unwritten, w.failedFile, w.lastFailure));
    w.unwritten.clear();
    w.dropped = 0;
    w.failing = false;
    CloseFile();
  });
  DiskWriter::Drain();
  return !W().lost;
}

}  // namespace eng::sdk::EventLog
