#include "engine/store/store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <variant>

#include "engine/core/log.h"
#include "engine/platform/file_persistence.h"

namespace fs = std::filesystem;

namespace eng::Store {
namespace {

using Value = std::variant<int, float, std::string>;

struct State {
  sqlite3* db = nullptr;
  std::string dir, file;
  std::map<std::string, Value> values;
  std::set<std::string> dirty;    // keys to write
  std::set<std::string> deleted;  // keys to delete
  bool wipe = false;              // DeleteAll pending
  int flushes = 0;
};
State& S() {
  static State s;
  return s;
}

std::string DefaultDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "marblefall").string();
  if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local/share/marblefall").string();
  return "marblefall-data";
}

bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    log::Warning("store: {0}", err ? err : "unknown error");
    sqlite3_free(err);
    return false;
  }
  return true;
}

// Opens the file and checks it; nullptr with a reason when it is not a healthy store.
sqlite3* OpenChecked(const std::string& file, std::string& why) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  if (!ok) why = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  if (ok) {
    ok = Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=FULL") &&
         Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
              " ival INTEGER, fval REAL, sval TEXT)");
    if (!ok) why = sqlite3_errmsg(db);
  }
  if (!ok) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

void LoadAll() {
  State& s = S();
  s.values.clear();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(s.db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    if (!k) continue;  // a row without a key cannot be asked for
    std::string key = reinterpret_cast<const char*>(k);
    switch (sqlite3_column_int(st, 1)) {
      case 0: s.values[key] = sqlite3_column_int(st, 2); break;
      case 1: s.values[key] = static_cast<float>(sqlite3_column_double(st, 3)); break;
      default: {
        const unsigned char* t = sqlite3_column_text(st, 4);
        s.values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
  }
  sqlite3_finalize(st);
}

void MarkSet(const std::string& key, Value v) {
  State& s = S();
  s.values[key] = std::move(v);
  s.dirty.insert(key);
  s.deleted.erase(key);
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
  std::string why;
  s.db = OpenChecked(s.file, why);
  if (!s.db) {
    // Keep the broken file for inspection and start afresh.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = s.file + ".broken-" + std::to_string(stamp);
    // Never overwrite an earlier broken file kept from the same second.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = s.file + ".broken-" + std::to_string(stamp) + "-" + std::to_string(n);
    fs::rename(s.file, aside, ec);
    for (const char* extra : {"-wal", "-shm"}) fs::rename(s.file + extra, aside + extra, ec);
    log::Warning("store: {0} is unreadable ({1}); moved it to {2} and started a fresh store", s.file, why, aside);
    s.db = OpenChecked(s.file, why);
    if (!s.db) {
      log::Error("store: cannot create {0}: {1}", s.file, why);
      return false;
    }
  }
  LoadAll();
  s.flushes = 0;
  return true;
}

void Close() {
  State& s = S();
  if (s.db) sqlite3_close(s.db);
  s.db = nullptr;
  s.values.clear();
  s.dirty.clear();
  s.deleted.clear();
  s.wipe = false;
}

bool IsOpen() { return S().db != nullptr; }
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
  if (!s.db || (s.dirty.empty() && s.deleted.empty() && !s.wipe)) return;
  if (!Exec(s.db, "BEGIN IMMEDIATE")) return;
  bool ok = true;
  if (s.wipe) ok = Exec(s.db, "DELETE FROM prefs");
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* put = nullptr;
  ok = ok && sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(s.db,
                                "INSERT INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"
                                " ON CONFLICT(key) DO UPDATE SET kind=?2, ival=?3, fval=?4, sval=?5",
                                -1, &put, nullptr) == SQLITE_OK;
  for (auto it = s.deleted.begin(); ok && it != s.deleted.end(); ++it) {
    sqlite3_bind_text(del, 1, it->c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(del) == SQLITE_DONE;
    sqlite3_reset(del);
  }
  for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
    const Value& v = s.values[*it];
    sqlite3_bind_text(put, 1, it->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(put, 2, static_cast<int>(v.index()));
    sqlite3_bind_null(put, 3);
    sqlite3_bind_null(put, 4);
    sqlite3_bind_null(put, 5);
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(put, 3, *i);
    if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(put, 4, *f);
    if (auto* t = std::get_if<std::string>(&v)) sqlite3_bind_text(put, 5, t->c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(put) == SQLITE_DONE;
    sqlite3_reset(put);
  }
  sqlite3_finalize(del);
  sqlite3_finalize(put);
  if (ok && Exec(s.db, "COMMIT")) {
    s.dirty.clear();
    s.deleted.clear();
    s.wipe = false;
    ++s.flushes;
    Platform::PersistFiles();
  } else {
    log::Warning("store: saving to {0} failed: {1}; the changes stay pending", s.file, sqlite3_errmsg(s.db));
    Exec(s.db, "ROLLBACK");
  }
}

int WrittenFlushes() { return S().flushes; }

}  // namespace eng::Store
