// Making the interface atlas, as the start-up thread does it: the font's distance fields, the
// panel shapes and the game's pictures read from their files, beside the same atlas without
// the pictures. Counter: the pictures' share of the whole. Then loading the build's bake of it
// (its content hash checked against the font and pictures) against painting it in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/render/game_font.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_atlas.h"

namespace {

double MakeAtlasMs(const std::filesystem::path& pictures, const std::filesystem::path& baked = {},
                   bool* fromBaked = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  eng::ui::UiAtlas atlas(eng::GameFontFile().bytes, eng::GameFontFile().source, pictures, baked);
  benchmark::DoNotOptimize(atlas.Image().rgba.data());
  if (fromBaked) *fromBaked = atlas.fromBaked();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_UiAtlasWithPictures(benchmark::State& state) {
  const std::filesystem::path pictures = eng::Resources::AssetsDir() / "Resources" / eng::ui::kInterfacePictureFolder;
  double with = 0, without = 0;
  for (auto _ : state) {
    with += MakeAtlasMs(pictures);
    state.PauseTiming();
    without += MakeAtlasMs({});
    state.ResumeTiming();
  }
  state.counters["pictures_share"] = (with - without) / with;
  state.counters["without_pictures_ms"] = without / double(state.iterations());
}
BENCHMARK(BM_UiAtlasWithPictures)->Unit(benchmark::kMillisecond);

void BM_UiAtlasBakedAgainstPainted(benchmark::State& state) {
  const std::filesystem::path pictures = eng::Resources::AssetsDir() / "Resources" / eng::ui::kInterfacePictureFolder;
  double baked = 0, painted = 0;
  bool loaded = true;
  for (auto _ : state) {
    bool fromBaked = false;
    baked += MakeAtlasMs(pictures, eng::ui::BakedAtlasFile(), &fromBaked);
    loaded = loaded && fromBaked;
    state.PauseTiming();
    painted += MakeAtlasMs(pictures);
    state.ResumeTiming();
  }
  if (!loaded) state.SkipWithError("the build's baked atlas was not loaded");
  state.counters["baked_ms"] = baked / double(state.iterations());
  state.counters["painted_ms"] = painted / double(state.iterations());
  state.counters["ratio"] = baked / painted;
}
BENCHMARK(BM_UiAtlasBakedAgainstPainted)->Unit(benchmark::kMillisecond);

}  // namespace
