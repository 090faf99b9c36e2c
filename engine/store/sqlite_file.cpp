#include "engine/store/sqlite_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/format.h"

namespace eng::SqliteFile {
namespace {

// A write past the process's file-size limit raises SIGXFSZ, whose default action ends the
// game. Ignored, the write fails with EFBIG, which SQLite reports as an I/O error: the same
// path as a full disk.
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { signal(SIGXFSZ, SIG_IGN); });
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The table's columns as stored; empty when the table does not exist yet.
bool StoredColumns(sqlite3* db, const std::string& table, std::vector<std::string>& columns, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &st, nullptr);
  if (rc != SQLITE_OK) return false;
  sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

std::string ColumnText(sqlite3_stmt* st, int col) {
  const unsigned char* text = sqlite3_column_text(st, col);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// What SQLite keeps in the schema for the table's statement: the statement without its
// "IF NOT EXISTS".
std::string StoredForm(const Table& table) {
  std::string sql = table.createSql;
  const std::string ifAbsent = "IF NOT EXISTS ";
  if (size_t at = sql.find(ifAbsent); at != std::string::npos) sql.erase(at, ifAbsent.size());
  return sql;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The file holds the table as the game makes it, indexes on it and SQLite's own tables, and
// nothing else: a trigger or a view is code that would run on every read or save, and a
// virtual table, a constraint or a trigger of the file's own can refuse every save. True, with
// `hasTable`, when so (a file that holds nothing is a new store); otherwise `why` says what
// is wrong and `rc` is SQLITE_CORRUPT, or the error that stopped the reading.
bool ShapeIsOurs(sqlite3* db, const Table& table, bool& hasTable, std::string& why, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    return false;
  }
  std::string stored, inPlace, stranger;
  hasTable = false;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::string type = ColumnText(st, 0), name = ColumnText(st, 1), on = ColumnText(st, 2),
                      sql = ColumnText(st, 3);
    const bool isVirtual = type == "table" && sql.rfind("CREATE VIRTUAL TABLE", 0) == 0;
    if (name == table.name && type == "table" && !isVirtual) {
      hasTable = true;
      stored = sql;
    } else if (name == table.name && (type == "view" || isVirtual)) {
      inPlace = isVirtual ? "virtual table" : type;
    } else if ((type == "index" && on == table.name) || (type == "table" && name.rfind("sqlite_", 0) == 0)) {
      // the table's own indexes (its key's), AUTOINCREMENT's counters, ANALYZE's statistics
    } else if (stranger.empty()) {
      stranger = Format("the {0} {1}", isVirtual ? "virtual table" : type, name);
      if (type == "trigger") stranger += " on " + on;
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db);
    return false;
  }
  rc = SQLITE_CORRUPT;
  if (!inPlace.empty()) {
    why = Format("{0} is a {1}, not a plain table", table.name, inPlace);
    return false;
  }
  if (!stranger.empty()) {
    why = Format("the file holds {0}, which the game never makes", stranger);
    return false;
  }
  if (!hasTable) {
    rc = SQLITE_OK;
    return true;
  }
  std::vector<std::string> columns;
  if (!StoredColumns(db, table.name, columns, rc)) {
    why = sqlite3_errmsg(db);
    return false;
  }
  if (columns != table.columns) {
    why = Format("the {0} table has the columns ({1}), not ({2})", table.name, Joined(columns), Joined(table.columns));
    rc = SQLITE_CORRUPT;
    return false;
  }
  if (stored != StoredForm(table)) {
    why = Format("the {0} table is not made as the game makes it: {1}", table.name, OneLine(stored));
    rc = SQLITE_CORRUPT;
    return false;
  }
  rc = SQLITE_OK;
  return true;
}

// The integrity check's verdict: true for "ok"; otherwise `why` (its first findings) and `rc`
// say what is wrong.
bool Intact(sqlite3* db, std::string& why, int& rc) {
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(3)", -1, &st, nullptr);
  std::string findings;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) break;
    const unsigned char* text = sqlite3_column_text(st, 0);
    std::string finding = text ? reinterpret_cast<const char*>(text) : "";
    for (char& c : finding)
      if (c == '\n') c = ' ';  // one line in the log
    findings += (findings.empty() ? "" : "; ") + finding;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db);
    return false;
  }
  if (findings == "ok") return true;
  why = "integrity check: " + findings;
  rc = SQLITE_CORRUPT;
  return false;
}

// `file` with the characters that mean something in a URI escaped.
std::string UriPath(const std::string& file) {
  std::string out;
  for (char c : file) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// What a path that is not a regular file is, for the line that refuses it.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

// True when `file` is absent or a regular file; otherwise false, with what it is in `why`.
bool RegularOrAbsent(const std::string& file, std::string& why) {
  // O_NONBLOCK: opening a FIFO would wait for a program at its other end. O_NOFOLLOW, as
  // SQLite's own opens have: nothing is opened through a link; what a link points to is
  // looked at without opening it (SQLite follows a link to a regular file itself).
  struct stat st {};
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    const int rc = fstat(fd, &st);
    close(fd);
    if (rc != 0) return true;  // SQLite says why it cannot be read
  } else if (errno == ENOENT || stat(file.c_str(), &st) != 0) {
    return true;  // absent, or not to be looked at here: SQLite says what it makes of it
  }
  if (S_ISREG(st.st_mode)) return true;
  why = Format("{0} is {1}, not a regular file", file, KindOf(st.st_mode));
  return false;
}

// Fault::NotAFile when the file or one of its journals is not a regular file.
Opened NotRegular(const std::string& file) {
  Opened out;
  for (const char* extra : {"", "-wal", "-shm"}) {
    if (RegularOrAbsent(file + extra, out.why)) continue;
    out.fault = Fault::NotAFile;
    break;
  }
  return out;
}

// Turns off what would let the file's schema run code: an untrusted schema and defensive mode.
void Distrust(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Shared and Exclusive write the file; ReadOnly reads a file no write can reach; Reader reads
// beside the other programs that use the file.
enum class Mode { Shared, Exclusive, ReadOnly, Reader };

sqlite3* OpenConnection(const std::string& file, Mode mode, int& rc) {
  sqlite3* db = nullptr;
  switch (mode) {
    case Mode::ReadOnly: {
      // Nothing can write to the disk. Without a journal the file alone holds every value and
      // is read as it is; a leftover journal holds the last saves, and unix-none (no locks)
      // with the exclusive mode keeps its index in memory instead of the "-shm" file the disk
      // cannot take.
      std::error_code ec;
      const bool journal = std::filesystem::exists(file + "-wal", ec);
      rc = sqlite3_open_v2(("file:" + UriPath(file) + (journal ? "?mode=ro" : "?mode=ro&immutable=1")).c_str(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, journal ? "unix-none" : nullptr);
      break;
    }
    case Mode::Reader:
      rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
      break;
    default:
      rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  if (db) Distrust(db);  // before the first read of the schema
  return db;
}

Opened Attempt(const std::string& file, const Table& table, int busyMs, Mode mode) {
  Opened out;
  int rc = SQLITE_OK;
  sqlite3* db = OpenConnection(file, mode, rc);
  auto fail = [&](int code, std::string why) {
    out.fault = Classify(code);
    if (out.fault == Fault::None) out.fault = Fault::Disk;
    out.why = std::move(why);
    sqlite3_close(db);
    return out;
  };
  if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyMs);
  std::string why;
  if ((mode == Mode::Exclusive || mode == Mode::ReadOnly) && !Exec(db, "PRAGMA locking_mode=EXCLUSIVE", &why))
    return fail(sqlite3_errcode(db), why);
  if (!Intact(db, why, rc)) return fail(rc, why);
  if (!ShapeIsOurs(db, table, out.hasTable, why, rc)) return fail(rc, why);
  out.readOnly = mode == Mode::ReadOnly || mode == Mode::Reader;
  out.exclusive = mode == Mode::Exclusive;
  if (out.readOnly) {
    out.db = db;
    return out;
  }
  if (!Exec(db, "PRAGMA journal_mode=WAL", &why) || !Exec(db, "PRAGMA synchronous=FULL", &why) ||
      !Exec(db, table.createSql.c_str(), &why))
    return fail(sqlite3_errcode(db), why);
  out.hasTable = true;
  out.db = db;
  return out;
}

// "20261223-214501": when a broken file was found, readable in a folder listing.
std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Renames without replacing an existing file; EEXIST when `to` is taken. File systems without
// the no-replace rename get a hard link and an unlink, which refuse a taken name the same way.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)  // glibc's; the browser build's C library has no renameat2
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  return unlink(from.c_str()) == 0 ? 0 : errno;
}

}  // namespace

Fault Classify(int sqliteCode) {
  switch (sqliteCode & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Fault::None;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Fault::Broken;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Fault::Busy;
    default:
      return Fault::Disk;
  }
}

Opened Open(const std::string& file, const Table& table, int busyMs) {
  IgnoreFileSizeSignal();
  if (Opened out = NotRegular(file); out.fault != Fault::None) return out;
  // SQLite answers some locks at once, without its busy handler (a lock upgrade, a recovery
  // in progress); those are retried here until the same timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMs);
  Opened out = Attempt(file, table, busyMs, Mode::Shared);
  while (out.fault == Fault::Busy && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    out = Attempt(file, table, busyMs, Mode::Shared);
  }
  if (out.fault != Fault::Disk) return out;
  // WAL's index lives in a shared-memory file beside the store; with no room for it, the
  // exclusive lock keeps the index in memory and the values can still be read.
  Opened again = Attempt(file, table, busyMs, Mode::Exclusive);
  if (again.fault == Fault::None || again.fault == Fault::Broken) return again;
  // A read-only disk cannot take a write of any kind; the file, with its journal, can still
  // be read.
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    again = Attempt(file, table, busyMs, Mode::ReadOnly);
    if (again.readOnly) again.why = out.why;  // why it cannot be written
    if (again.fault == Fault::None || again.fault == Fault::Broken) return again;
  }
  return out;
}

Opened OpenToRead(const std::string& file, const Table& table, int busyMs) {
  if (Opened out = NotRegular(file); out.fault != Fault::None) return out;
  return Attempt(file, table, busyMs, Mode::Reader);
}

bool MoveAside(const std::string& file, std::string& aside, std::string& error) {
  const std::string base = file + ".broken-" + UtcStamp();
  for (int n = 1; n < 1000; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    int err = RenameNoReplace(file, aside);
    if (err == EEXIST) continue;
    if (err != 0) {
      error = std::strerror(err);
      return false;
    }
    // The journal files belong to the broken file; a fresh store must not pick them up.
    for (const char* extra : {"-wal", "-shm"})
      if (RenameNoReplace(file + extra, aside + extra) != 0) unlink((file + extra).c_str());
    return true;
  }
  error = "every name for a kept copy is taken";
  return false;
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  if (error) *error = err ? err : sqlite3_errmsg(db);
  sqlite3_free(err);
  return false;
}

}  // namespace eng::SqliteFile
