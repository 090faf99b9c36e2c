#include "app/level_check.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "app/autoplay.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/template.h"
#include "engine/store/store.h"
#include "foundation/pell_config.h"

namespace mf::tools {
namespace {

constexpr float kTimeLimit = 90.0f;    // game seconds; a decided run ends long before
constexpr float kStillStop = 5.0f;     // a run with pins left in ends once this still
constexpr int kFirstFailingLevel = 3;  // the first two levels only teach
constexpr int kMaxBowls = 6;           // bottles reported per run

std::string OrderText(const std::vector<int>& order) {
  if (order.empty()) return "none";
  std::string s;
  for (int p : order) s += (s.empty() ? "" : "-") + std::to_string(p);
  return s;
}

// Every order of every non-empty set of the pins 1..n.
void Orders(int n, std::vector<int>& prefix, std::vector<bool>& used, std::vector<std::vector<int>>& out) {
  if (!prefix.empty()) out.push_back(prefix);
  for (int p = 1; p <= n; ++p) {
    if (used[p]) continue;
    used[p] = true;
    prefix.push_back(p);
    Orders(n, prefix, used, out);
    prefix.pop_back();
    used[p] = false;
  }
}

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Clear:
      return "Clear";
    case Outcome::Fail:
      return "Fail";
    case Outcome::Undecided:
      return "Undecided";
    case Outcome::Crashed:
      return "Crashed";
  }
  return "?";
}

// One slot per run in memory shared with the workers.
struct Slot {
  std::atomic<int> done;
  int outcome;
  float seconds;
  int peakBalls;
  int pinCount;
  int bowlCounts[kMaxBowls];
  int allBalls;
  int unreachable;  // bit n-1: pin n could not be grabbed
};
struct Shared {
  std::atomic<int> next;
  Slot slots[1];
};

// The end-of-level screens may not be built yet; the pool's line about them is no fault of a level.
bool ScreenNotBuiltYet(const std::string& line) {
  for (const char* id : {"Prefabs/UI/Level Clear", "Prefabs/UI/Level Fail"})
    if (line.find(id) != std::string::npos && !eng::Templates::Exists(id)) return true;
  return false;
}

void PlayOne(const CheckRun& job, Slot& slot) {
  eng::Random::Seed(job.seed);
  AutoplayRequest req;
  req.level = job.level;
  req.pulls = job.order;
  req.pullGap = job.pullGap;
  req.timeLimit = kTimeLimit;
  req.stopWhenStill = kStillStop;
  AutoplayResult r = PlayLevel(req);
  eng::Engine::Reset();
  if (!r.ran && !r.badRequest) {
    std::fprintf(stderr, "marblefall: check-levels: level %d: %s\n", job.level, r.error.c_str());
    slot.outcome = static_cast<int>(Outcome::Crashed);
  } else {
    slot.outcome = static_cast<int>(r.outcome == "Clear"  ? Outcome::Clear
                                    : r.outcome == "Fail" ? Outcome::Fail
                                                          : Outcome::Undecided);
  }
  slot.seconds = r.seconds;
  slot.peakBalls = r.peakBalls;
  slot.pinCount = r.pinCount;
  slot.allBalls = r.allBallCnt;
  slot.unreachable = 0;
  for (int n : r.unreachablePins) slot.unreachable |= 1 << (n - 1);
  for (int b = 0; b < kMaxBowls; ++b)
    slot.bowlCounts[b] = b < static_cast<int>(r.bowlCounts.size()) ? r.bowlCounts[b] : -1;
}

// A worker: its own scratch store, then runs until the shared counter is past the end.
[[noreturn]] void Worker(const std::vector<CheckRun>& runs, Shared* shared) {
  std::string dir = (std::filesystem::temp_directory_path() / "marblefall-check-XXXXXX").string();
  if (!mkdtemp(dir.data()) || !eng::Store::Open(dir)) _exit(3);
  eng::log::SetQuiet(true);
  eng::log::SetSink([](eng::log::Level level, const std::string& line) {
    if (level != eng::log::Level::Info && !ScreenNotBuiltYet(line)) std::fprintf(stderr, "%s\n", line.c_str());
  });
  for (;;) {
    int i = shared->next.fetch_add(1);
    if (i >= static_cast<int>(runs.size())) break;
    PlayOne(runs[i], shared->slots[i]);
    shared->slots[i].done.store(1);
  }
  eng::Store::Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace

std::vector<CheckRun> RunsFor(int level, int pins, const std::vector<unsigned>& seeds) {
  std::vector<std::vector<int>> orders;
  std::vector<int> prefix;
  std::vector<bool> used(pins + 1, false);
  Orders(pins, prefix, used, orders);
  std::vector<CheckRun> runs;
  for (unsigned seed : seeds) {
    CheckRun alone;
    alone.level = level;
    alone.seed = seed;
    runs.push_back(alone);
    for (const auto& order : orders)
      for (float gap : {-1.0f, 0.0f}) {
        CheckRun r;
        r.level = level;
        r.order = order;
        r.seed = seed;
        r.pullGap = gap;
        runs.push_back(r);
      }
  }
  return runs;
}

bool PlayRuns(std::vector<CheckRun>& runs, int jobs, std::string& error) {
  if (runs.empty()) return true;
  const size_t bytes = sizeof(Shared) + sizeof(Slot) * runs.size();
  void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) {
    error = "cannot map memory for the workers";
    return false;
  }
  auto* shared = static_cast<Shared*>(mem);  // zero-filled by mmap: nothing claimed, nothing done
  jobs = std::max(1, std::min(jobs, static_cast<int>(runs.size())));
  std::fflush(nullptr);
  std::vector<pid_t> workers;
  for (int k = 0; k < jobs; ++k) {
    pid_t pid = fork();
    if (pid == 0) Worker(runs, shared);
    if (pid < 0) {
      error = "cannot start a worker process";
      break;
    }
    workers.push_back(pid);
  }
  bool ok = !workers.empty();
  for (pid_t pid : workers) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      if (error.empty()) error = eng::Format("a worker process ended abnormally (status {0})", status);
    }
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const Slot& s = shared->slots[i];
    if (!s.done.load()) {
      runs[i].outcome = Outcome::Crashed;
      continue;
    }
    runs[i].outcome = static_cast<Outcome>(s.outcome);
    runs[i].seconds = s.seconds;
    runs[i].peakBalls = s.peakBalls;
    runs[i].pinCount = s.pinCount;
    runs[i].allBalls = s.allBalls;
    runs[i].unreachable = s.unreachable;
    runs[i].bowlCounts.clear();
    for (int b = 0; b < kMaxBowls && s.bowlCounts[b] >= 0; ++b) runs[i].bowlCounts.push_back(s.bowlCounts[b]);
  }
  munmap(mem, bytes);
  return ok;
}

LevelVerdict Judge(int level, int pins, const std::vector<CheckRun>& runs) {
  LevelVerdict v;
  v.level = level;
  v.pins = pins;
  // The outcomes each order gave, over seeds and timings.
  std::map<std::vector<int>, std::set<Outcome>> seen, resting, quick;
  int unreachable = 0;
  for (const CheckRun& r : runs) {
    if (r.level != level) continue;
    seen[r.order].insert(r.outcome);
    (r.pullGap < 0.0f ? resting : quick)[r.order].insert(r.outcome);
    if (r.outcome == Outcome::Crashed) ++v.crashed;
    if (r.outcome == Outcome::Clear || r.outcome == Outcome::Fail) v.slowest = std::max(v.slowest, r.seconds);
    v.peakBalls = std::max(v.peakBalls, r.peakBalls);
    unreachable |= r.unreachable;
  }
  std::vector<std::vector<int>> orders;
  for (auto& [order, outs] : seen) orders.push_back(order);
  std::sort(orders.begin(), orders.end(),
            [](const auto& a, const auto& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
  for (const auto& order : orders) {
    const std::set<Outcome>& outs = seen[order];
    const bool all = static_cast<int>(order.size()) == pins;
    if (all && outs.count(Outcome::Undecided)) v.undecided.push_back(OrderText(order));
    if (outs == std::set<Outcome>{Outcome::Clear}) {
      v.clears.push_back(OrderText(order));
    } else if (outs == std::set<Outcome>{Outcome::Fail}) {
      v.fails.push_back(OrderText(order));
    } else if (!order.empty() && (resting[order] == std::set<Outcome>{Outcome::Fail} ||
                                  quick[order] == std::set<Outcome>{Outcome::Fail})) {
      // Fails every time at one timing only: "(r)" when the player waits, "(b)" back to back.
      v.fails.push_back(OrderText(order) + (resting[order] == std::set<Outcome>{Outcome::Fail} ? "(r)" : "(b)"));
    } else if (outs.count(Outcome::Clear) || outs.count(Outcome::Fail)) {
      v.mixed.push_back(OrderText(order));
    }
  }
  // A pin matters when some order with it ends otherwise than the same order without it.
  for (int p = 1; p <= pins; ++p) {
    bool matters = false;
    for (const auto& order : orders) {
      if (std::find(order.begin(), order.end(), p) == order.end()) continue;
      std::vector<int> without;
      for (int q : order)
        if (q != p) without.push_back(q);
      auto it = seen.find(without);
      if (it == seen.end() || it->second != seen[order]) {
        matters = true;
        break;
      }
    }
    if (!matters) v.idlePins.push_back(p);
    // A pin the player can leave in and still clear does nothing for the puzzle either.
    for (const auto& order : orders)
      if (seen[order] == std::set<Outcome>{Outcome::Clear} && std::find(order.begin(), order.end(), p) == order.end()) {
        v.pinsLeftIn.push_back(p);
        break;
      }
  }
  for (int p = 1; p <= pins; ++p)
    if (unreachable & (1 << (p - 1))) v.problems.push_back(eng::Format("pin {0} cannot always be grabbed", p));
  if (v.crashed) v.problems.push_back(eng::Format("{0} runs did not finish", v.crashed));
  if (!v.undecided.empty()) v.problems.push_back("undecided with every pin out");
  if (v.clears.empty()) v.problems.push_back("no order clears it every time");
  if (level >= kFirstFailingLevel && v.fails.empty()) v.problems.push_back("no order fails it every time");
  for (int p : v.idlePins) v.problems.push_back(eng::Format("pin {0} never changes the outcome", p));
  for (int p : v.pinsLeftIn) v.problems.push_back(eng::Format("clears with pin {0} left in", p));
  return v;
}

std::string FormatTable(const std::vector<LevelVerdict>& verdicts) {
  auto join = [](const std::vector<std::string>& v) {
    if (v.empty()) return std::string("-");
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
  };
  std::string out = "level pins slowest  peak  clears                  | fails                   | mixed | verdict\n";
  int failed = 0;
  for (const LevelVerdict& v : verdicts) {
    char head[64];
    std::snprintf(head, sizeof head, "%5d %4d %6.1fs %5d  ", v.level, v.pins, v.slowest, v.peakBalls);
    std::string verdict = v.problems.empty() ? "ok" : "FAIL: " + join(v.problems);
    if (!v.problems.empty()) ++failed;
    out += head + join(v.clears) + " | " + join(v.fails) + " | " + join(v.mixed) + " | " + verdict + "\n";
  }
  out += eng::Format("{0} of {1} levels pass\n", static_cast<int>(verdicts.size()) - failed,
                     static_cast<int>(verdicts.size()));
  return out;
}

int RunCheckLevels(const Options& o) {
  std::vector<int> levels;
  if (o.level > 0) {
    if (o.level > PellConfig::MAX_STAGE) {
      std::fprintf(stderr, "marblefall: check-levels: --level takes 1 to %d, got %d\n", PellConfig::MAX_STAGE, o.level);
      return 2;
    }
    levels.push_back(o.level);
  } else {
    for (int n = 1; n <= PellConfig::MAX_STAGE; ++n) levels.push_back(n);
  }
  std::vector<unsigned> seeds;
  for (int k = 0; k < o.seeds; ++k) seeds.push_back(static_cast<unsigned>(o.seed + k));
  const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto started = std::chrono::steady_clock::now();

  // First the levels left alone, which also tells how many pins each has.
  std::vector<CheckRun> probes;
  for (int n : levels) {
    CheckRun r;
    r.level = n;
    r.seed = seeds.front();
    probes.push_back(r);
  }
  std::string error;
  if (!PlayRuns(probes, jobs, error)) {
    std::fprintf(stderr, "marblefall: check-levels: %s\n", error.c_str());
    return 1;
  }
  std::vector<CheckRun> runs;
  for (const CheckRun& p : probes) {
    if (p.outcome == Outcome::Crashed || p.pinCount < 1) {
      std::fprintf(stderr, "marblefall: check-levels: level %d could not be played\n", p.level);
      return 1;
    }
    for (CheckRun& r : RunsFor(p.level, p.pinCount, seeds)) runs.push_back(r);
  }
  if (!PlayRuns(runs, jobs, error)) {
    std::fprintf(stderr, "marblefall: check-levels: %s\n", error.c_str());
    return 1;
  }
  std::vector<LevelVerdict> verdicts;
  bool pass = true;
  for (const CheckRun& p : probes) {
    verdicts.push_back(Judge(p.level, p.pinCount, runs));
    pass = pass && verdicts.back().problems.empty();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fputs(FormatTable(verdicts).c_str(), stdout);
  std::printf("%d runs (%d seeds, 2 timings) on %d workers in %.1f s\n", static_cast<int>(runs.size() + probes.size()),
              static_cast<int>(seeds.size()), jobs, wall);
  // The runs behind every order that left a level undecided or decided it both ways (with
  // --verbose: every run, with the balls each bottle got).
  for (const LevelVerdict& v : verdicts) {
    if (o.verbose) {
      for (const CheckRun& r : runs) {
        if (r.level != v.level) continue;
        std::string bottles;
        for (int c : r.bowlCounts) bottles += " " + std::to_string(c);
        std::printf("  level %d order %s seed %u %s: %s after %.1f s, balls %d, peak %d, bottles%s\n", r.level,
                    OrderText(r.order).c_str(), r.seed, r.pullGap < 0.0f ? "resting" : "back to back",
                    OutcomeName(r.outcome), r.seconds, r.allBalls, r.peakBalls, bottles.c_str());
      }
      continue;
    }
    if (v.problems.empty()) continue;
    for (const CheckRun& r : runs) {
      if (r.level != v.level) continue;
      const std::string order = OrderText(r.order);
      if (std::find(v.undecided.begin(), v.undecided.end(), order) == v.undecided.end() &&
          std::find(v.mixed.begin(), v.mixed.end(), order) == v.mixed.end())
        continue;
      std::printf("  level %d order %s seed %u %s: %s after %.1f s\n", r.level, order.c_str(), r.seed,
                  r.pullGap < 0.0f ? "resting" : "back to back", OutcomeName(r.outcome), r.seconds);
    }
  }
  if (!error.empty()) std::fprintf(stderr, "marblefall: check-levels: %s\n", error.c_str());
  return pass && error.empty() ? 0 : 1;
}

}  // namespace mf::tools
