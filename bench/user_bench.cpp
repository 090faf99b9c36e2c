// Cost of saving the player's data: one UserManager::OnSave with a change pending, beside one
// raw store save of a single key measured in the same loop. Both only hand a snapshot to the
// disk writer, which is what the frame pays; the wait until both are durable on disk is
// reported beside them (durable_us), outside the timed part.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_UserManagerOnSave(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "marblefall-bench-XXXXXX").string();
  if (!mkdtemp(dir.data()) || !eng::Store::Open(dir)) {
    state.SkipWithError("no temporary store");
    return;
  }
  eng::log::SetQuiet(true);
  mf::UserManager* um = mf::UserManager::Inst();
  um->OnLoad();
  double onSave = 0, raw = 0, durable = 0;
  int gold = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    eng::Store::SetInt("bench_raw", ++gold);
    eng::Store::Save();
    auto t1 = Clock::now();
    um->SetGold(gold);
    um->OnSave();
    auto t2 = Clock::now();
    eng::Store::WaitForWrites();
    durable += Seconds(t2, Clock::now());
    raw += Seconds(t0, t1);
    onSave += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["onsave_us"] = onSave / n * 1e6;
  state.counters["raw_save_us"] = raw / n * 1e6;
  state.counters["durable_us"] = durable / n * 1e6;
  state.counters["ratio"] = raw > 0 ? onSave / raw : 0;
  eng::Engine::Reset();
  eng::Store::Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
// A fixed count: the timed hand-over is tiny beside the wait for the disk that follows it.
BENCHMARK(BM_UserManagerOnSave)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
