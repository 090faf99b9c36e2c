// The persistent key-value store of the player (integers, floats, texts under text keys).
//
// Values are read and written in memory; Save() flushes the changed keys to an SQLite file
// in one transaction, so a process killed during a flush leaves the old or the new state,
// never a mix. The file lives in $XDG_DATA_HOME/marblefall (or ~/.local/share/marblefall),
// or in the folder given with --data-dir. A file that SQLite cannot open or that fails its
// integrity check is renamed aside (kept for inspection) and play starts from a fresh store.
#pragma once
#include <string>

namespace eng::Store {

// Opens (creating when needed) the store in `dataDir` ("" = the default folder). False
// only when no store can be made at all; the reason is logged.
bool Open(const std::string& dataDir = "");
void Close();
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
// Writes pending changes to disk in one transaction. Nothing pending: nothing is written.
void Save();
// How many Saves actually wrote to disk since Open (tests check that idle saves write nothing).
int WrittenFlushes();

}  // namespace eng::Store
