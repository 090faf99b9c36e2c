#include "engine/store/disk_writer.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace eng::DiskWriter {
namespace {

struct Writer {
  pid_t pid = getpid();
  std::mutex m;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> jobs;
  long long posted = 0, done = 0;
  bool stop = false;
  std::vector<std::pair<log::Level, std::string>> reports;
  std::thread thread;

  void Run() {
    std::unique_lock lock(m);
    for (;;) {
      wake.wait(lock, [&] { return stop || !jobs.empty(); });
      if (jobs.empty()) return;  // stopping, nothing left
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
      ++done;
      idle.notify_all();
    }
  }
};

Writer* g_writer = nullptr;

// Quitting waits for the writes handed over: the thread finishes its jobs before it is joined.
struct JoinAtExit {
  ~JoinAtExit() {
    Writer* w = g_writer;
    if (!w || w->pid != getpid() || !w->thread.joinable()) return;
    {
      std::lock_guard lock(w->m);
      w->stop = true;
    }
    w->wake.notify_all();
    w->thread.join();
  }
};

// The writer of this process. A child made by fork() inherits the parent's memory but not its
// thread, so it starts its own (the parent's may have been mid-job: its state is left alone).
Writer& W() {
  static JoinAtExit joinAtExit;
  if (!g_writer || g_writer->pid != getpid()) {
    g_writer = new Writer();
    g_writer->thread = std::thread([w = g_writer] { w->Run(); });
  }
  return *g_writer;
}

// Prints the writer's lines at the end of every frame.
class ReportSystem : public EngineSystem {
 public:
  void EndOfFrame() override { DeliverReports(); }
};

}  // namespace

void Post(std::function<void()> job) {
  Engine::Get().System<ReportSystem>();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser build without threads writes in place (its file system is in memory anyway).
  job();
  return;
#endif
  Writer& w = W();
  {
    std::lock_guard lock(w.m);
    w.jobs.push_back(std::move(job));
    ++w.posted;
  }
  w.wake.notify_one();
}

void Drain() {
  if (!g_writer || g_writer->pid != getpid()) return;
  Writer& w = *g_writer;
  {
    std::unique_lock lock(w.m);
    const long long target = w.posted;
    w.idle.wait(lock, [&] { return w.done >= target; });
  }
  DeliverReports();
}

void Report(log::Level level, std::string line) {
  Writer& w = W();
  std::lock_guard lock(w.m);
  w.reports.emplace_back(level, std::move(line));
}

void DeliverReports() {
  if (!g_writer || g_writer->pid != getpid()) return;
  std::vector<std::pair<log::Level, std::string>> lines;
  {
    std::lock_guard lock(g_writer->m);
    lines.swap(g_writer->reports);
  }
  for (auto& [level, line] : lines) log::Write(level, line);
}

}  // namespace eng::DiskWriter
