// The interface's cost per frame: level 1 of the real game with the level clear screen
// shown (layout of every element, the draw list of panels, text and icons), beside the same
// level without any popup, in the same run. Counters: the interface's vertices and batches
// (each batch is one draw call in the window) and the ratio of the two frame times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_screens.h"

namespace {

bool BuildLevelOne(bool withClearScreen) {
  eng::Engine::Reset();
  eng::Screen::SetSize(720, 1280);
  static const bool opened = [] {
    auto dir = std::filesystem::temp_directory_path() / "mf-ui-bench";
    std::filesystem::remove_all(dir);
    return eng::Store::Open(dir.string());
  }();
  mf::InstallUiScreens();
  if (!opened || !eng::Engine::Get().LoadScene("InGame")) return false;
  for (int i = 0; i < 60; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);
  if (withClearScreen) {
    mf::UILevelClear* clear = mf::UILevelClear::OnCreate();
    if (!clear) return false;
    for (auto& b : clear->goButtons)
      if (b) b->SetActive(true);  // every button shown: the busiest the screen gets
    for (int i = 0; i < 60; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);  // entrance done
  }
  return true;
}

// One frame's interface work as the window does it: the game frame, then gathering the
// frame to draw (which lays out the interface and builds its draw list).
double FrameMs(eng::RenderFrame& f, int frames) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    eng::Engine::Get().Frame(1.0f / 60.0f);
    eng::RenderSystem::Gather(f);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_ClearScreenLayoutAndDrawList(benchmark::State& state) {
  eng::log::SetQuiet(true);
  eng::RenderFrame f;
  if (!BuildLevelOne(false)) {
    state.SkipWithError("level 1 could not be built");
    return;
  }
  const double without = FrameMs(f, 120);  // the baseline, measured in this run
  if (!BuildLevelOne(true)) {
    state.SkipWithError("the clear screen could not be built");
    return;
  }
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    eng::Engine::Get().Frame(1.0f / 60.0f);
    eng::RenderSystem::Gather(f);
  }
  const double with = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(std::max<int64_t>(1, state.iterations()));
  size_t vertices = 0, batches = 0;
  for (const eng::UiDrawList& u : f.ui) {
    vertices += u.vertices.size();
    batches += u.batches.size();
  }
  state.counters["ui_elements"] = double(eng::ui::System().elements().size());
  state.counters["ui_vertices"] = double(vertices);
  state.counters["ui_draw_calls"] = double(batches);
  state.counters["without_ms"] = without;
  state.counters["with_ms"] = with;
  state.counters["ratio"] = without > 0 ? with / without : 0.0;
  eng::Engine::Reset();
}
BENCHMARK(BM_ClearScreenLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// The layout pass alone over the HUD and the clear screen.
void BM_ClearScreenLayoutOnly(benchmark::State& state) {
  eng::log::SetQuiet(true);
  if (!BuildLevelOne(true)) {
    state.SkipWithError("the clear screen could not be built");
    return;
  }
  for (auto _ : state) eng::ui::System().Refresh();
  state.counters["ui_elements"] = double(eng::ui::System().elements().size());
  eng::Engine::Reset();
}
BENCHMARK(BM_ClearScreenLayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
