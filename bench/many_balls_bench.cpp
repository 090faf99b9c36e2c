// A level of 2,000 moving balls, played by the real headless game: two generators pour 100
// balls through big x4 blocks, whose clones pass a wide x4 block on the way down, and the
// lot piles up on a walled floor (bench/data/many_balls, laid over a copy of the game's
// assets). Frames are the game's fixed 1/60 s; each is timed in game-thread CPU.
//   p50_ms, p99_ms, max_ms   frame CPU over the run, from the level's start to its end
//   budget_ms                the 4 ms a frame may take; max_ratio = max / budget
//   max_frame                the slowest frame's number from the level's start
//   peak_balls               most balls in play at once; frames
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "bench/scratch_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetMs = 4.0;

// The game's assets with the bench's levels in place of the game's, in a scratch folder.
struct BenchAssets {
  fs::path dir = fs::temp_directory_path() / "mf-many-balls-bench";
  fs::path old = eng::Resources::AssetsDir();
  bool ok = false;
  BenchAssets() {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::copy(old, dir, fs::copy_options::recursive, ec);
    fs::remove_all(dir / "Resources" / "Prefabs" / "Level", ec);
    fs::copy(fs::path(MF_BENCH_DATA) / "many_balls", dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             ec);
    ok = !ec;
    eng::Resources::SetAssetsDir(dir);
    eng::Resources::ClearCache();
  }
  ~BenchAssets() {
    eng::Resources::SetAssetsDir(old);
    eng::Resources::ClearCache();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

void BM_TwoThousandBallsFrameCpu(benchmark::State& state) {
  mf::bench::ScratchStore store("mf-many-balls-store");
  BenchAssets assets;
  if (!store.open || !assets.ok) {
    state.SkipWithError("no scratch assets or player store");
    return;
  }
  int errors = 0;
  eng::log::Sink old = eng::log::SetSink(
      [&](eng::log::Level level, const std::string&) { errors += level == eng::log::Level::Error; });
  std::vector<double> frames;
  mf::AutoplayResult r;
  for (auto _ : state) {
    eng::Engine::Reset();
    eng::Random::Seed(1);
    mf::AutoplayRequest req;
    req.level = 1;
    req.timeLimit = 30.0f;
    req.stopWhenStill = 1.0f;
    r = mf::PlayLevel(req);
    eng::Engine::Reset();
    frames.insert(frames.end(), r.frameCpuMs.begin(), r.frameCpuMs.end());
  }
  eng::log::SetSink(std::move(old));
  if (!r.ran) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  const auto slowest = std::max_element(frames.begin(), frames.end());
  const double max = frames.empty() ? 0.0 : *slowest;
  state.counters["max_frame"] = frames.empty() ? -1.0 : double((slowest - frames.begin()) % r.frameCpuMs.size());
  state.counters["p50_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["max_ms"] = max;
  state.counters["budget_ms"] = kBudgetMs;
  state.counters["max_ratio"] = max / kBudgetMs;
  state.counters["p99_ratio"] = Percentile(frames, 0.99) / kBudgetMs;
  state.counters["peak_balls"] = r.peakBalls;
  state.counters["all_balls"] = r.allBallCnt;
  state.counters["frames"] = double(frames.size()) / double(state.iterations());
  state.counters["log_errors"] = errors;
}
BENCHMARK(BM_TwoThousandBallsFrameCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
