// The worst frame of every level 1 to 30, played headless through an order of pin pulls that
// clears it, with real templates, real physics and the real player store (in a scratch
// folder, removed afterwards). The winning orders are not written down here: the set-up tries
// the orders of the level's pins until one clears it (levels change; the benchmark follows).
// Each level is then played three more times; worst_ms is the median of the runs' worst frame
// (wall time, the decision included), budget_ms the 2 ms a step may take, ratio = worst /
// budget. worst_cpu_ms is the same for the game thread's CPU time, which leaves out waiting
// (for the disk when the level is decided): on a machine whose disk is busy with other work
// the wall time of that frame swings widely. Also per level: worst_of_all_runs_ms, frame
// (the worst frame's number), pins, orders_tried, cleared (0 when no order cleared it: the
// worst frame of the last order tried is shown then), log_errors (error lines the game logged
// meanwhile).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/store.h"
#include "bench/scratch_store.h"

namespace {

constexpr double kBudgetMs = 2.0;
constexpr int kMaxOrders = 120;  // all orders of up to five pins

mf::AutoplayResult Play(int level, const std::vector<int>& pulls) {
  eng::Engine::Reset();
  eng::Random::Seed(1);
  mf::AutoplayRequest req;
  req.level = level;
  req.pulls = pulls;
  mf::AutoplayResult r = mf::PlayLevel(req);
  eng::Engine::Reset();
  return r;
}

// Swallows the game's log lines while a level benchmark runs and counts the errors among them.
struct QuietLog {
  int errors = 0;
  eng::log::Sink old;
  QuietLog() {
    old = eng::log::SetSink(
        [this](eng::log::Level level, const std::string&) { errors += level == eng::log::Level::Error; });
  }
  ~QuietLog() { eng::log::SetSink(std::move(old)); }
};

void BM_LevelWorstFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  QuietLog log;
  mf::bench::ScratchStore store("mf-levels-bench");
  if (!store.open) {
    state.SkipWithError("no scratch player store");
    return;
  }
  // Finding a clearing order: the level's pins in every order, first to last.
  mf::AutoplayResult first = Play(level, {});
  if (!first.ran) {
    state.SkipWithError(first.error.c_str());
    return;
  }
  std::vector<int> order(first.pinCount);
  std::iota(order.begin(), order.end(), 1);
  mf::AutoplayResult found = first;
  int tried = 0;
  bool cleared = first.outcome == "Clear" && order.empty();
  if (!order.empty()) {
    do {
      ++tried;
      found = Play(level, order);
      cleared = found.outcome == "Clear";
    } while (!cleared && tried < kMaxOrders && std::next_permutation(order.begin(), order.end()));
  }
  std::vector<double> worst{found.worstFrameMs}, worstCpu{found.worstFrameCpuMs};
  int frame = found.worstFrame;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      mf::AutoplayResult r = Play(level, order);
      worst.push_back(r.worstFrameMs);
      worstCpu.push_back(r.worstFrameCpuMs);
      if (r.worstFrameMs >= *std::max_element(worst.begin(), worst.end())) frame = r.worstFrame;
    }
  }
  std::sort(worst.begin(), worst.end());
  std::sort(worstCpu.begin(), worstCpu.end());
  const double median = 0.5 * (worst[1] + worst[2]);
  state.counters["worst_ms"] = median;
  state.counters["worst_of_all_runs_ms"] = worst.back();
  state.counters["worst_cpu_ms"] = 0.5 * (worstCpu[1] + worstCpu[2]);
  state.counters["budget_ms"] = kBudgetMs;
  state.counters["ratio"] = median / kBudgetMs;
  state.counters["frame"] = frame;
  state.counters["pins"] = first.pinCount;
  state.counters["orders_tried"] = tried;
  state.counters["cleared"] = cleared ? 1 : 0;
  std::string pulls;
  for (int n : order) pulls += (pulls.empty() ? "" : ",") + std::to_string(n);
  state.counters["log_errors"] = log.errors;
  state.SetLabel("template " + std::to_string(found.templateNumber) + " pulls " + pulls);
}
BENCHMARK(BM_LevelWorstFrame)->DenseRange(1, 30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
