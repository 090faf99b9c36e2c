// Foundation costs, each beside a simpler baseline timed in the same run:
//   - parsing a 10,000-row table vs. only splitting the same text into lines
//   - instantiating 500 ball-sized templates vs. building the same objects and components in code
// Counters: rows_per_s / ns_per_object for the measured work, ratio = measured / baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "foundation/csv.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int kRows = 10000;

const std::string& TableText() {
  static const std::string text = [] {
    std::string t = "index,type,reward_index,point,note\r\n";
    for (int i = 0; i < kRows; ++i)
      t += std::to_string(i) + "," + (i % 2 ? "Stick" : "Ball") + "," + std::to_string(i / 2 + 1) + "," +
           std::to_string(2 + i / 2) + ".5, \"gift, number " + std::to_string(i) + "\"\r\n";
    return t;
  }();
  return text;
}

size_t SplitLines(std::string_view text) {
  size_t lines = 0, start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    benchmark::DoNotOptimize(text.substr(start, end - start));
    ++lines;
  }
  return lines;
}

// A table that reads every column of every row, as a real table's handler does.
struct BenchTable : mf::GCSVParser {
  long long sum = 0;
  BenchTable() {
    SetCallback([this](const Row& row) {
      sum += GetItem_Int(row, "index") + GetItem_Int(row, "reward_index");
      sum += static_cast<long long>(GetItem_Float(row, "point"));
      sum += static_cast<long long>(GetItem_Str(row, "type").size() + GetItem_Str(row, "note").size());
    });
  }
};

void BM_CsvParse10kRows(benchmark::State& state) {
  const std::string& text = TableText();
  double parse = 0.0, baseline = 0.0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    BenchTable table;
    table.LoadString(text);
    benchmark::DoNotOptimize(table.sum);
    double s = SecondsSince(t0);
    state.SetIterationTime(s);
    parse += s;

    auto t1 = Clock::now();
    benchmark::DoNotOptimize(SplitLines(text));
    baseline += SecondsSince(t1);
  }
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations() / parse);
  state.counters["ratio"] = parse / baseline;
}
BENCHMARK(BM_CsvParse10kRows)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kBalls = 500;

// The fixture's assets for one benchmark; the game's come back when it ends, so the
// benchmarks after it (which load the real game) find theirs.
class FixtureAssets {
 public:
  FixtureAssets() : old_(eng::Resources::AssetsDir()) {
    eng::Resources::SetAssetsDir(std::string(MF_SOURCE_DIR) + "/tests/fixtures/foundation");
  }
  ~FixtureAssets() { eng::Resources::SetAssetsDir(old_); }

 private:
  std::filesystem::path old_;
};

// The fixture ball in code: a root and two children, each with one MeshRenderer.
eng::MeshRenderer* AddRenderer(eng::GameObject* go, const char* mesh) {
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->mesh = mesh;
  r->color = eng::Color(0.5f, 0.5f, 0.5f, 1.0f);
  r->hasColor = true;
  return r;
}
void BuildBallInCode() {
  eng::GameObject* root = eng::GameObject::Create("Ball");
  root->SetTag("Ball");
  root->transform().SetLocalPosition({1, 2, 0});
  root->transform().SetLocalScale(glm::vec3(0.5f));
  AddRenderer(root, "Sphere");
  eng::GameObject* shine = eng::GameObject::Create("Shine", &root->transform());
  shine->transform().SetLocalPosition({0.2f, 0.2f, -0.4f});
  AddRenderer(shine, "Sphere");
  eng::GameObject* shadow = eng::GameObject::Create("Shadow", &root->transform());
  shadow->transform().SetLocalPosition({0, -0.5f, 0});
  AddRenderer(shadow, "Cylinder");
}

void BM_Instantiate500BallTemplates(benchmark::State& state) {
  FixtureAssets assets;
  if (!eng::Templates::Instantiate("Prefabs/Test/Ball")) {  // also warms the template cache
    state.SkipWithError("fixture template Prefabs/Test/Ball is missing");
    return;
  }
  double templates = 0.0, baseline = 0.0;
  for (auto _ : state) {
    eng::Engine::Reset();
    auto t0 = Clock::now();
    for (int i = 0; i < kBalls; ++i) benchmark::DoNotOptimize(eng::Templates::Instantiate("Prefabs/Test/Ball"));
    double s = SecondsSince(t0);
    state.SetIterationTime(s);
    templates += s;

    eng::Engine::Reset();
    auto t1 = Clock::now();
    for (int i = 0; i < kBalls; ++i) BuildBallInCode();
    baseline += SecondsSince(t1);
  }
  eng::Engine::Reset();
  state.counters["ns_per_object"] =
      benchmark::Counter(templates * 1e9 / (static_cast<double>(kBalls) * state.iterations()));
  state.counters["baseline_ns_per_object"] =
      benchmark::Counter(baseline * 1e9 / (static_cast<double>(kBalls) * state.iterations()));
  state.counters["ratio"] = templates / baseline;
}
BENCHMARK(BM_Instantiate500BallTemplates)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
