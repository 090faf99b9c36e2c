// Helpers of the store's fault tests: copies of a broken store kept aside, a file-size limit
// standing in for a full disk, and SQL written straight into a store file.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

namespace mf::test {

// How many copies of `name` (its journal files aside) were moved aside in `dir`.
inline int KeptCopies(const std::string& dir, const std::string& name) {
  int n = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string f = entry.path().filename().string();
    n += f.rfind(name + ".broken-", 0) == 0 && f.find("-wal") == std::string::npos &&
         f.find("-shm") == std::string::npos;
  }
  return n;
}

// A file-size limit makes the disk look full to this process (SIGXFSZ must be ignored).
inline void SetFileSizeLimit(rlim_t bytes) {
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &lim);
}
inline void LiftFileSizeLimit() {
  rlimit lim{};
  getrlimit(RLIMIT_FSIZE, &lim);
  lim.rlim_cur = lim.rlim_max;
  setrlimit(RLIMIT_FSIZE, &lim);
}

// Runs `sql` on the store file, as another program could.
inline void RunSql(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

}  // namespace mf::test
