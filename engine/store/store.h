// The persistent key-value store of the player (integers, floats, texts under text keys).
//
// Values are read and written in memory; Save() hands the changed keys to the disk writer
// (engine/store/disk_writer.h), which writes them to an SQLite file in one transaction, so a
// process killed during a write leaves the old or the new state, never a mix. The frame that
// saves does not wait for the disk; a save is on disk once WaitForWrites() says so, and
// Close() waits for every save handed over. The file lives in $XDG_DATA_HOME/marblefall (or
// ~/.local/share/marblefall), or in the folder given with --data-dir.
//
// What goes wrong with the file decides what happens to it (engine/store/sqlite_file.h):
// - corrupt, not a database, or not the game's own (a prefs table of another shape, a view or
//   virtual table in its place, a trigger or anything else the game never makes): kept aside
//   under a new name, with one line saying why, and play starts from a fresh store;
// - a FIFO, device or folder in its place: never opened; one line, and play goes on with the
//   values in memory, as on a full disk;
// - a file that holds nothing yet (0 bytes, or no prefs table and nothing else) is a new store,
//   also when the disk has no room to make it: play starts from the first level;
// - locked by another program: waited for (a busy timeout), then Open fails with one line;
// - a full disk, an I/O error, a read-only file: the file is left as it is, play goes on with
//   the values in memory, one line says so, and the save is tried again at the next save
//   point and at Close. What is still unsaved at Close is reported in one line and Close
//   answers false, so the game can exit with a failure status.
#pragma once
#include <string>

namespace eng::Store {

// Opens (creating when needed) the store in `dataDir` ("" = the default folder) and reads
// every value. False, with one line, when no store can be used: the folder cannot be made,
// another program keeps the file locked, or an existing file cannot be read (it is then left
// untouched, so no saved progress is overwritten).
bool Open(const std::string& dataDir = "");
// How long a store locked by another program is waited for, at Open and by the writer.
// Ten seconds in the game; tests of the locked store shorten it.
constexpr int kDefaultLockWaitMs = 10000;
void SetLockWait(int ms);
int LockWaitMs();
// Waits for the saves handed over (trying a failed one once more) and closes the file. False,
// with one line, when some saved changes never reached the disk.
bool Close();
bool IsOpen();
// The folder of the store; other local files of the game (the event log) live beside it.
const std::string& DataDir();
const std::string& FilePath();

bool HasKey(const std::string& key);
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0.0f);
std::string GetString(const std::string& key, const std::string& fallback = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
// Erases every key, in memory and (at the next Save) on disk.
void DeleteAll();
// Hands the pending changes to the disk writer, which writes them in one transaction; a save
// that failed earlier is tried again with them. Nothing pending: nothing is written.
void Save();
// Tries again a save that failed, without handing over anything new (a save point with no
// change of its own).
void RetryFailedSave();
// The moments of a save, in the order they come: the snapshot handed over (main thread), then
// on the writer thread the batch taken, the transaction begun, each key written, the commit
// asked for and the commit done.
enum class SaveStep { HandOver, Taken, Begun, KeyWritten, Committing, Committed };
// Tests that end the process in the middle of a save watch these moments; nullptr (the
// default) watches nothing. The hook runs on the thread of the step and must not save.
void SetSaveStepHook(void (*hook)(SaveStep));

// Waits until the disk writer has finished every save handed over; true when all of them
// are on disk.
bool WaitForWrites();
// How many saves reached the disk since Open (waits for the writer; tests check that idle
// saves write nothing).
int WrittenFlushes();

}  // namespace eng::Store
