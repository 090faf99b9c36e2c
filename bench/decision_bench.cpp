// The frame in which a level is decided: its main-thread time beside the median frame of the
// same level in the same run. The decision sends the end-of-level reports and the level's
// saves follow it; none of that may make the frame wait on the disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "game/game_manager.h"

namespace {

double ThreadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times every frame from its first phase to its last, and notes the one that decided the level.
class FrameClock : public eng::EngineSystem {
 public:
  void InputPhase() override {
    wall0_ = WallMs();
    cpu0_ = ThreadCpuMs();
  }
  void EndOfFrame() override {
    const double wall = WallMs() - wall0_, cpu = ThreadCpuMs() - cpu0_;
    mf::GameManager* gm = mf::GameManager::Inst();
    const bool decided = gm && gm->state() != mf::GameManager::eState::None;
    if (decided && !sawDecision) {
      sawDecision = true;
      decisionWall = wall;
      decisionCpu = cpu;
    } else {
      wallMs.push_back(wall);
    }
  }
  bool sawDecision = false;
  double decisionWall = 0, decisionCpu = 0;
  std::vector<double> wallMs;

 private:
  double wall0_ = 0, cpu0_ = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Level 1 played headless through its winning pull, in a fresh store each time.
void BM_DecisionFrame(benchmark::State& state) {
  eng::log::SetQuiet(true);
  eng::Resources::SetAssetsDir(std::string(MF_SOURCE_DIR) + "/assets");
  std::string dir = (std::filesystem::temp_directory_path() / "marblefall-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::vector<double> decisionWall, decisionCpu, frameWall;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine::Reset();
    eng::sdk::EventLog::Close();
    eng::Store::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (!eng::Store::Open(dir)) {
      state.SkipWithError("no store");
      break;
    }
    FrameClock& clock = eng::Engine::Get().System<FrameClock>();
    mf::AutoplayRequest req;
    req.level = 1;
    req.pulls = {1};
    state.ResumeTiming();
    mf::AutoplayResult r = mf::PlayLevel(req);
    // One more frame: the level's reports and saves are handed over by then.
    eng::Engine::Get().Frame(1.0f / 60.0f);
    if (!r.ran || !clock.sawDecision) {
      state.SkipWithError("level 1 was not decided");
      break;
    }
    decisionWall.push_back(clock.decisionWall);
    decisionCpu.push_back(clock.decisionCpu);
    frameWall.push_back(Median(clock.wallMs));
  }
  eng::Engine::Reset();
  eng::sdk::EventLog::Close();
  eng::Store::Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  const double decision = Median(decisionWall), frame = Median(frameWall);
  state.counters["decision_ms"] = decision;
  state.counters["decision_cpu_ms"] = Median(decisionCpu);
  state.counters["median_frame_ms"] = frame;
  state.counters["ratio"] = frame > 0 ? decision / frame : 0.0;
}
BENCHMARK(BM_DecisionFrame)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
