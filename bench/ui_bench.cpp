// The interface's cost per frame: level 1 of the real game with the level clear screen
// shown (layout of every element, the draw list of panels, text and icons), beside the same
// level with the HUD alone and beside the game's own frame, in the same run. Counters: the
// interface's vertices and batches (each batch is one draw call in the window), the ratio
// to the HUD alone and the clear screen's share of a game frame.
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
#include "bench/scratch_store.h"

namespace {

bool BuildLevelOne(bool withClearScreen) {
  eng::Engine::Reset();
  eng::Screen::SetSize(720, 1280);
  mf::InstallUiScreens();
  if (!eng::Engine::Get().LoadScene("InGame")) return false;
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

double Ms(std::chrono::steady_clock::time_point since, int n) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count() / std::max(1, n);
}

// Gathering a frame lays out the interface and builds its draw list (the GL side then
// makes one draw per batch). Measured with the clear screen shown, beside the same scene
// with it hidden (the HUD alone) and beside the game frame itself, all in this run.
void BM_ClearScreenLayoutAndDrawList(benchmark::State& state) {
  eng::log::SetQuiet(true);
  eng::RenderFrame f;
  mf::bench::ScratchStore store("mf-ui-bench");
  if (!store.open || !BuildLevelOne(true)) {
    state.SkipWithError("the clear screen could not be built");
    return;
  }
  eng::GameObject* screen = &mf::UILevelClear::Inst()->gameObject();
  constexpr int kBaseline = 400;
  screen->SetActive(false);
  for (int i = 0; i < 20; ++i) eng::RenderSystem::Gather(f);  // warm: the atlas is painted on first use
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kBaseline; ++i) eng::RenderSystem::Gather(f);
  const double hudOnly = Ms(t0, kBaseline);
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);
  const double gameFrame = Ms(t0, 60);
  screen->SetActive(true);
  for (int i = 0; i < 60; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);  // entrance done
  for (auto _ : state) eng::RenderSystem::Gather(f);
  t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kBaseline; ++i) eng::RenderSystem::Gather(f);
  const double withScreen = Ms(t0, kBaseline);
  size_t vertices = 0, batches = 0;
  for (const eng::UiDrawList& u : f.ui) {
    vertices += u.vertices.size();
    batches += u.batches.size();
  }
  state.counters["ui_elements"] = double(eng::ui::System().elements().size());
  state.counters["ui_vertices"] = double(vertices);
  state.counters["ui_draw_calls"] = double(batches);
  state.counters["hud_only_ms"] = hudOnly;
  state.counters["with_clear_ms"] = withScreen;
  state.counters["game_frame_ms"] = gameFrame;
  state.counters["ratio_to_hud"] = hudOnly > 0 ? withScreen / hudOnly : 0.0;
  state.counters["share_of_frame"] = gameFrame > 0 ? (withScreen - hudOnly) / gameFrame : 0.0;
  eng::Engine::Reset();
}
BENCHMARK(BM_ClearScreenLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// The layout pass alone over the HUD and the clear screen.
void BM_ClearScreenLayoutOnly(benchmark::State& state) {
  eng::log::SetQuiet(true);
  mf::bench::ScratchStore store("mf-ui-bench");
  if (!store.open || !BuildLevelOne(true)) {
    state.SkipWithError("the clear screen could not be built");
    return;
  }
  for (auto _ : state) eng::ui::System().Refresh();
  state.counters["ui_elements"] = double(eng::ui::System().elements().size());
  eng::Engine::Reset();
}
BENCHMARK(BM_ClearScreenLayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
