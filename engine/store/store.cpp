#include "engine/store/store.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <variant>

#include "engine/core/log.h"
#include "engine/platform/file_persistence.h"
#include "engine/store/disk_writer.h"
#include "engine/store/sqlite_file.h"

namespace fs = std::filesystem;

namespace eng::Store {
namespace {

using Value = std::variant<int, float, std::string>;

// A locked store is waited for this long, at start-up and by the writer (SetLockWait).
std::atomic<int> g_lockWaitMs{kDefaultLockWaitMs};
std::atomic<void (*)(SaveStep)> g_saveStepHook{nullptr};

void Step(SaveStep step) {
  if (auto hook = g_saveStepHook.load()) hook(step);
}

const SqliteFile::Table& PrefsTable() {
  static const SqliteFile::Table table{
      "prefs",
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL,"
      " sval TEXT)",
      {"key", "kind", "ival", "fval", "sval"}};
  return table;
}

// Changes handed to the writer and not yet on disk.
struct Batch {
  bool wipe = false;                                    // erase every key first
  std::map<std::string, std::optional<Value>> changes;  // no value: delete the key

  bool Empty() const { return !wipe && changes.empty(); }
  // Puts `newer` on top of these changes.
  void Absorb(Batch&& newer) {
    if (newer.wipe) {
      *this = std::move(newer);
      return;
    }
    for (auto& [key, value] : newer.changes) changes[key] = std::move(value);
  }
};

// What the main thread and the writer share, under `m`. The connection is used by the writer
// only, except in Open and Close, which run while the writer has nothing of the store to do.
struct Disk {
  std::mutex m;
  sqlite3* db = nullptr;
  bool exclusive = false;  // db holds the exclusive lock (opened on a full disk)
  std::string file;
  Batch queued;            // handed over, not yet on disk (a failed save stays here)
  bool jobPosted = false;  // a writer job will take `queued`
  bool failing = false;    // the last attempt failed; said once until a save succeeds
  std::string failure;
  int written = 0;
};
// Never destroyed: the writer thread may still use it while the program's statics go away.
Disk& D() {
  static Disk& d = *new Disk();
  return d;
}

// The main thread's view: the values in memory and what changed since the last Save.
struct State {
  bool open = false;
  std::string dir, file;
  std::map<std::string, Value> values;
  std::set<std::string> dirty;    // keys to write
  std::set<std::string> deleted;  // keys to delete
  bool wipe = false;              // DeleteAll pending
};
State& S() {
  static State s;
  return s;
}

std::string DefaultDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "marblefall").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local/share/marblefall").string();
  return "marblefall-data";
}

// Reads every row into memory; false with SQLite's message when the file cannot be read.
bool LoadAll(sqlite3* db, std::string& why) {
  State& s = S();
  s.values.clear();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) continue;  // a row without a key cannot be asked for
    std::string key = reinterpret_cast<const char*>(k);
    switch (sqlite3_column_int(st, 1)) {
      case 0:
        s.values[key] = sqlite3_column_int(st, 2);
        break;
      case 1:
        s.values[key] = static_cast<float>(sqlite3_column_double(st, 3));
        break;
      default: {
        const unsigned char* t = sqlite3_column_text(st, 4);
        s.values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
  }
  if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

// Writer thread: one transaction with every change of the batch.
bool WriteBatch(sqlite3* db, const Batch& b, std::string& why) {
  if (!SqliteFile::Exec(db, "BEGIN IMMEDIATE", &why)) return false;
  Step(SaveStep::Begun);
  bool ok = !b.wipe || SqliteFile::Exec(db, "DELETE FROM prefs", &why);
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* put = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db,
                                "INSERT INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"
                                " ON CONFLICT(key) DO UPDATE SET kind=?2, ival=?3, fval=?4, sval=?5",
                                -1, &put, nullptr) == SQLITE_OK;
  for (auto it = b.changes.begin(); ok && it != b.changes.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* st = value ? put : del;
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (value) {
      sqlite3_bind_int(put, 2, static_cast<int>(value->index()));
      sqlite3_bind_null(put, 3);
      sqlite3_bind_null(put, 4);
      sqlite3_bind_null(put, 5);
      if (auto* i = std::get_if<int>(&*value)) sqlite3_bind_int(put, 3, *i);
      if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(put, 4, *f);
      if (auto* t = std::get_if<std::string>(&*value)) sqlite3_bind_text(put, 5, t->c_str(), -1, SQLITE_TRANSIENT);
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    if (ok) Step(SaveStep::KeyWritten);
  }
  if (!ok && why.empty()) why = sqlite3_errmsg(db);
  sqlite3_finalize(del);
  sqlite3_finalize(put);
  if (ok) Step(SaveStep::Committing);
  if (ok && SqliteFile::Exec(db, "COMMIT", &why)) {
    Step(SaveStep::Committed);
    return true;
  }
  SqliteFile::Exec(db, "ROLLBACK");  // SQLite may have rolled back already; nothing more to say
  return false;
}

// Writer thread: the connection, opened again when Open could not (a folder that had no
// room or was read-only). A broken file is never written into; Open deals with it.
bool Connect(Disk& d, std::string& why) {
  if (d.db) return true;
  SqliteFile::Opened o = SqliteFile::Open(d.file, PrefsTable(), g_lockWaitMs.load());
  why = o.why;
  if (o.readOnly) {
    sqlite3_close(o.db);
    return false;
  }
  d.db = o.db;
  d.exclusive = o.exclusive;
  return d.db != nullptr;
}

// Writer thread: writes what is queued; a failure keeps it queued for the next save point.
void WriteQueued() {
  Disk& d = D();
  Batch b;
  {
    std::lock_guard lock(d.m);
    b = std::move(d.queued);
    d.queued = Batch{};
    d.jobPosted = false;
  }
  if (b.Empty()) return;
  Step(SaveStep::Taken);
  std::string why;
  const bool ok = Connect(d, why) && WriteBatch(d.db, b, why);
  std::lock_guard lock(d.m);
  if (ok && d.exclusive) {
    // The disk had room after all: reopen sharing the file with other readers.
    sqlite3_close(d.db);
    d.db = nullptr;
  }
  if (ok) {
    ++d.written;
    Platform::PersistFiles();  // the browser's copy to IndexedDB; nothing elsewhere
    if (d.failing) DiskWriter::Report(log::Level::Info, Format("store: saved to {0} again", d.file));
    d.failing = false;
    return;
  }
  b.Absorb(std::move(d.queued));
  d.queued = std::move(b);
  if (!d.failing)
    DiskWriter::Report(log::Level::Warning,
                       Format("store: saving to {0} failed ({1}); playing on with the values in memory and trying"
                              " again at the next save",
                              d.file, why));
  d.failing = true;
  d.failure = why;
}

// Main thread: hands `changes` over (or only retries, when empty and a save failed).
void HandOver(Batch&& changes) {
  if (!changes.Empty()) Step(SaveStep::HandOver);
  Disk& d = D();
  {
    std::lock_guard lock(d.m);
    if (changes.Empty() && d.queued.Empty()) return;
    d.queued.Absorb(std::move(changes));
    if (d.jobPosted) return;
    d.jobPosted = true;
  }
  DiskWriter::Post(WriteQueued);
}

void MarkSet(const std::string& key, Value v) {
  State& s = S();
  s.values[key] = std::move(v);
  s.dirty.insert(key);
  s.deleted.erase(key);
}

void Forget() {
  State& s = S();
  s.open = false;
  s.values.clear();
  s.dirty.clear();
  s.deleted.clear();
  s.wipe = false;
}

bool FileHoldsData(const std::string& file) {
  std::error_code ec;
  return fs::exists(file, ec) && fs::file_size(file, ec) > 0;
}

}  // namespace

bool Open(const std::string& dataDir) {
  Close();
  State& s = S();
  s.dir = dataDir.empty() ? DefaultDir() : dataDir;
  std::error_code ec;
  fs::create_directories(s.dir, ec);
  if (ec) {
    log::Error("store: cannot create the data folder {0}: {1}", s.dir, ec.message());
    return false;
  }
  s.file = (fs::path(s.dir) / "player.db").string();
  Disk& d = D();
  {
    std::lock_guard lock(d.m);
    d.file = s.file;
    d.queued = Batch{};
    d.jobPosted = false;
    d.failing = false;
    d.failure.clear();
    d.written = 0;
  }

  SqliteFile::Opened o = SqliteFile::Open(s.file, PrefsTable(), g_lockWaitMs.load());
  if (o.fault == SqliteFile::Fault::Broken) {
    // Keep the broken file for inspection and start afresh.
    std::string aside, error;
    if (!SqliteFile::MoveAside(s.file, aside, error)) {
      log::Error("store: {0} is unreadable ({1}) and could not be moved aside ({2}); playing on without saving", s.file,
                 o.why, error);
      d.failing = true;
      d.failure = o.why;
      s.open = true;
      return true;
    }
    log::Warning("store: {0} is unreadable ({1}); moved it to {2} and started a fresh store", s.file, o.why, aside);
    o = SqliteFile::Open(s.file, PrefsTable(), g_lockWaitMs.load());
  }
  if (o.fault == SqliteFile::Fault::NotAFile) {
    // Never opened, so never waited on; a save point tries again, in case it is gone by then.
    log::Warning("store: {0}; playing on with the values in memory and trying again at the next save", o.why);
    d.failing = true;
    d.failure = o.why;
    s.open = true;
    return true;
  }
  if (o.fault == SqliteFile::Fault::Busy) {
    log::Error("store: {0} is locked by another program ({1}); close it and start the game again", s.file, o.why);
    return false;
  }
  if (o.fault != SqliteFile::Fault::None) {
    if (FileHoldsData(s.file)) {
      log::Error("store: cannot read {0} ({1}); the file is left as it is", s.file, o.why);
      return false;
    }
    // Nothing saved yet, so nothing can be lost by playing on; saving is tried again later.
    log::Warning(
        "store: cannot create {0} ({1}); playing on with the values in memory and trying again at the"
        " next save",
        s.file, o.why);
    d.failing = true;
    d.failure = o.why;
    s.open = true;
    return true;
  }
  std::string why;
  // A file that holds nothing yet (one the disk had no room to make, say) is a new store.
  if (o.hasTable && !LoadAll(o.db, why)) {
    log::Error("store: cannot read {0} ({1}); the file is left as it is", s.file, why);
    sqlite3_close(o.db);
    s.values.clear();
    return false;
  }
  if (o.readOnly) {
    // Nothing can be written through it; the writer opens the file again at the next save.
    sqlite3_close(o.db);
    o.db = nullptr;
  }
  d.db = o.db;
  d.exclusive = o.exclusive;
  s.open = true;
  return true;
}

bool Close() {
  State& s = S();
  if (!s.open) {
    Forget();
    return true;
  }
  // Quitting waits for the saves handed over and tries once more the one that failed.
  RetryFailedSave();
  DiskWriter::Drain();
  Disk& d = D();
  bool saved;
  size_t unsaved;
  std::string why;
  {
    std::lock_guard lock(d.m);
    saved = d.queued.Empty();
    unsaved = d.queued.changes.size() + (d.queued.wipe ? 1 : 0);
    why = d.failure;
    if (d.db) sqlite3_close(d.db);
    d.db = nullptr;
    d.exclusive = false;
    d.queued = Batch{};
    d.failing = false;
  }
  if (!saved) log::Error("store: {0} saved changes never reached {1} ({2}); they are lost", unsaved, s.file, why);
  Forget();
  return saved;
}

bool IsOpen() { return S().open; }
void SetLockWait(int ms) { g_lockWaitMs = ms; }
void SetSaveStepHook(void (*hook)(SaveStep)) { g_saveStepHook = hook; }
int LockWaitMs() { return g_lockWaitMs; }
const std::string& DataDir() { return S().dir; }
const std::string& FilePath() { return S().file; }

bool HasKey(const std::string& key) { return S().values.count(key) > 0; }

int GetInt(const std::string& key, int fallback) {
  auto it = S().values.find(key);
  if (it == S().values.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float GetFloat(const std::string& key, float fallback) {
  auto it = S().values.find(key);
  if (it == S().values.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string GetString(const std::string& key, const std::string& fallback) {
  auto it = S().values.find(key);
  if (it == S().values.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void SetInt(const std::string& key, int value) { MarkSet(key, value); }
void SetFloat(const std::string& key, float value) { MarkSet(key, value); }
void SetString(const std::string& key, const std::string& value) { MarkSet(key, value); }

void DeleteKey(const std::string& key) {
  State& s = S();
  if (s.values.erase(key)) s.deleted.insert(key);
  s.dirty.erase(key);
}

void DeleteAll() {
  State& s = S();
  s.values.clear();
  s.dirty.clear();
  s.deleted.clear();
  s.wipe = true;
}

void Save() {
  State& s = S();
  if (!s.open) return;
  // A snapshot of the changes: the writer owns it, the frame goes on.
  Batch b;
  b.wipe = s.wipe;
  for (const std::string& key : s.deleted) b.changes[key] = std::nullopt;
  for (const std::string& key : s.dirty) b.changes[key] = s.values[key];
  s.dirty.clear();
  s.deleted.clear();
  s.wipe = false;
  HandOver(std::move(b));
}

void RetryFailedSave() {
  if (S().open) HandOver(Batch{});
}

bool WaitForWrites() {
  DiskWriter::Drain();
  Disk& d = D();
  std::lock_guard lock(d.m);
  return d.queued.Empty() && !d.failing;
}

int WrittenFlushes() {
  DiskWriter::Drain();
  Disk& d = D();
  std::lock_guard lock(d.m);
  return d.written;
}

}  // namespace eng::Store
