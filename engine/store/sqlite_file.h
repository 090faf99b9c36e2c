// One SQLite file of the game's own (the player store, the event log): opened in WAL mode
// with full sync and a busy timeout, checked, and moved aside when it is broken.
//
// What went wrong decides what happens to the file. Only a file that SQLite reports as
// corrupt or not a database, or whose table is not exactly the game's own (another shape, a
// view or a virtual table in its place, a trigger, anything else stored beside it), is broken:
// it is moved aside under a name that no earlier broken file holds, and a fresh file takes its
// place. A lock held by another program, a full disk or an I/O error leave the file as it is,
// and so does a path that is not a regular file (a FIFO, a device, a folder, or a link to
// one), which is never opened at all.
//
// The file's own schema runs no code of its own: every connection is opened with the schema
// untrusted and in defensive mode, and the shape check refuses triggers and views before any
// value is read.
#pragma once
#include <string>
#include <vector>

struct sqlite3;

namespace eng::SqliteFile {

enum class Fault {
  None,
  Broken,  // corrupt, not a database, or a table of another shape
  Busy,    // another program held a lock past the busy timeout
  Disk,    // full disk, I/O error, read-only file or folder, cannot open
  NotAFile,  // a FIFO, device or folder (or a link to one) in the file's or a journal's place
};
// The fault an SQLite result code stands for (SQLITE_OK and the row/done codes: None).
Fault Classify(int sqliteCode);

// The one table of a file: its name, the statement that creates it, its column names in order.
struct Table {
  std::string name;
  std::string createSql;
  std::vector<std::string> columns;
};

struct Opened {
  sqlite3* db = nullptr;  // set only when fault is None
  Fault fault = Fault::None;
  std::string why;         // what SQLite (or the check) said, for the line that reports it
  bool readOnly = false;   // opened only to read the values: nothing can be written through it
  bool exclusive = false;  // opened with the exclusive lock: no other connection can read the
                           // file until this one closes, so close it once the disk has room
  bool hasTable = false;   // the table exists; a read-only file without it is a new store
};

// Opens `file` (creating it when absent), waiting up to `busyMs` for other programs' locks,
// checks its integrity and its table, and sets WAL with full sync. When the disk has no room
// for WAL's shared-memory file, the file is opened with an exclusive lock instead, which
// keeps the index in memory, so a full disk still reads; when the disk takes no file at all
// (read-only), the file is opened read-only, to read its values, with the index of a
// leftover journal kept in memory. A file that holds nothing yet (0 bytes, or no table and
// nothing else) is a new store with no values.
Opened Open(const std::string& file, const Table& table, int busyMs);

// Opens `file` only to read it, beside other programs that use it: checked as Open checks
// it, never created or changed. Read-only; hasTable false when the file holds nothing yet.
Opened OpenToRead(const std::string& file, const Table& table, int busyMs);

// Moves `file` with its -wal and -shm files to "<file>.broken-<UTC time>", adding "-2", "-3"
// ... when that name is taken, so an earlier broken file is never overwritten. False, with
// the reason in `error`, when the file could not be moved.
bool MoveAside(const std::string& file, std::string& aside, std::string& error);

// Runs `sql`; false with SQLite's message in `error` (when given).
bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr);

}  // namespace eng::SqliteFile
