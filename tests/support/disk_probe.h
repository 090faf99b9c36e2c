// Counts what waits on the disk, by thread: every fsync/fdatasync the process makes (the test
// program puts its own in front of the C library's) and every SQLite commit (a commit hook on
// every connection any code opens). Tests use it to show that the main thread never syncs.
#pragma once
#include <string>

namespace mf::test::DiskProbe {

struct Counts {
  long long mainSyncs = 0, otherSyncs = 0;      // fsync + fdatasync calls
  long long mainCommits = 0, otherCommits = 0;  // SQLite transactions committed
};

// Installs the commit hook on connections opened from now on (the sync count is always on).
void Install();
Counts Now();
// Commits so far on connections to files whose path ends with `fileEnd` ("events.db").
long long CommitsTo(const std::string& fileEnd);

inline Counts Since(const Counts& before) {
  Counts now = Now();
  return {now.mainSyncs - before.mainSyncs, now.otherSyncs - before.otherSyncs, now.mainCommits - before.mainCommits,
          now.otherCommits - before.otherCommits};
}

}  // namespace mf::test::DiskProbe
