/*
 * Keeps running totals of syncs and commits, split by whether the calling thread is the main one,
 * with commits also totalled per database path under a mutex. Install has to run before the
 * connections it should count are opened. The totals only grow, so a test compares two readings.
 */
#include "tests/support/disk_probe.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

const std::thread::id g_mainThread = std::this_thread::get_id();  // static start-up runs on main
std::atomic<long long> g_mainSyncs{0}, g_otherSyncs{0}, g_mainCommits{0}, g_otherCommits{0};
std::mutex g_fileMutex;
// Built on first use, so it is ready whenever the first commit comes. Callers hold g_fileMutex.
std::map<std::string, long long>& CommitsByFile() {
  static std::map<std::string, long long> m;
  return m;
}

void CountSync() { (std::this_thread::get_id() == g_mainThread ? g_mainSyncs : g_otherSyncs)++; }

int OnCommit(void* file) {
  (std::this_thread::get_id() == g_mainThread ? g_mainCommits : g_otherCommits)++;
  std::lock_guard lock(g_fileMutex);
  ++CommitsByFile()[*static_cast<std::string*>(file)];
  return 0;  // let it commit
}

int HookConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  const char* name = sqlite3_db_filename(db, "main");
  // One path string per connection, kept (and reachable) for the life of the test program.
  static std::deque<std::string> paths;
  std::string* file;
  {
    std::lock_guard lock(g_fileMutex);
    // Adding at the end of a deque leaves earlier strings where they are, so the pointers already
    // given to other hooks stay valid.
    file = &paths.emplace_back(name ? name : "");
  }
  sqlite3_commit_hook(db, OnCommit, file);
  return SQLITE_OK;
}

template <class F>
F Real(const char* name) {
  // RTLD_NEXT looks past this program's own definition; a plain lookup could find the wrapper
  // itself and recurse without end.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The C library's sync calls, counted on their way through.
extern "C" int fsync(int fd) {
  static auto real = Real<int (*)(int)>("fsync");
  CountSync();
  return real(fd);
}
extern "C" int fdatasync(int fd) {
  static auto real = Real<int (*)(int)>("fdatasync");
  CountSync();
  return real(fd);
}

namespace mf::test::DiskProbe {

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(HookConnection)); });
}

Counts Now() { return {g_mainSyncs.load(), g_otherSyncs.load(), g_mainCommits.load(), g_otherCommits.load()}; }

// Two files can match: "/a/events.db" with 2 commits and "/b/old_events.db" with 3 give 5 for
// "events.db".
long long CommitsTo(const std::string& fileEnd) {
  std::lock_guard lock(g_fileMutex);
  long long n = 0;
  for (auto& [file, count] : CommitsByFile())
    if (file.size() >= fileEnd.size() && file.compare(file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0)
      n += count;
  return n;
}

}  // namespace mf::test::DiskProbe
