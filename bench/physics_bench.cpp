// Physics step costs, each beside the step of an empty world (one static floor) timed in the
// same run:
//   - a pile of 500 balls in the puzzle's plane while it falls and tumbles (first 4 s)
//   - the same pile once it has come to rest
//   - 500 free balls (no plane) resting in a box
// Counters: ms_per_step (the whole fixed step: catching up with the scene, Bullet, pose
// write-back, pair diff), bullet_ms (Bullet's own stepping; 0 when a world at rest skips it),
// diff_ms (gathering and diffing the touching pairs), pairs (touching
// pairs), begins_per_step (contact begins), ratio = step / empty world step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

eng::PhysicsWorld& World() { return eng::Engine::Get().System<eng::PhysicsWorld>(); }

void Container(float width, float depth, float height) {
  eng::GameObject* go = eng::GameObject::Create("Box");
  auto add = [&](glm::vec3 c, glm::vec3 s) {
    auto* b = go->AddComponent<eng::BoxCollider>();
    b->center = c;
    b->size = s;
  };
  const float wall = 0.2f, w = width + 2 * wall, d = depth + 2 * wall;
  add({0, -wall / 2, 0}, {w, wall, d});
  add({-(width + wall) / 2, height / 2, 0}, {wall, height, d});
  add({(width + wall) / 2, height / 2, 0}, {wall, height, d});
  add({0, height / 2, -(depth + wall) / 2}, {w, height, wall});
  add({0, height / 2, (depth + wall) / 2}, {w, height, wall});
}

// 500 balls of 0.3 to 0.6 dropped from a grid into a box: in the plane (8 wide) or free (4 x 4).
void BuildPile(bool planar) {
  eng::Engine::Reset();
  eng::Random::Seed(3);
  Container(planar ? 8.0f : 4.0f, planar ? 1.0f : 4.0f, 40.0f);
  for (int i = 0; i < 500; ++i) {
    eng::GameObject* b = eng::GameObject::Create("Ball " + std::to_string(i));
    glm::vec3 at = planar ? glm::vec3(-3.6f + (i % 12) * 0.65f, 1.0f + (i / 12) * 0.65f, 0.0f)
                          : glm::vec3(-1.6f + (i % 6) * 0.64f, 1.0f + (i / 36) * 0.65f, -1.6f + ((i / 6) % 6) * 0.64f);
    b->transform().SetPosition(at);
    b->transform().SetLocalScale(glm::vec3(eng::Random::Range(0.3f, 0.6f)));
    b->AddComponent<eng::Rigidbody>()->freezePositionZ = planar;
    b->AddComponent<eng::SphereCollider>();
  }
}

// The step of a world holding only a static floor, per step in ms, timed once per run.
double EmptyStepMs() {
  static double ms = [] {
    eng::Engine::Reset();
    Container(8.0f, 1.0f, 1.0f);
    eng::PhysicsWorld& w = World();
    for (int i = 0; i < 10; ++i) w.FixedStep(kStep);
    const int n = 5000;
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) w.FixedStep(kStep);
    double per = MsSince(t0) / n;
    eng::Engine::Reset();
    return per;
  }();
  return ms;
}

struct Totals {
  double ms = 0, diff = 0, bullet = 0, pairs = 0, begins = 0;
  long steps = 0;
  void Add(double stepMs, const eng::PhysicsWorld::Stats& s) {
    ms += stepMs;
    diff += s.diffMs;
    bullet += s.bulletMs;
    pairs += s.pairs;
    begins += s.contactBegins;
    ++steps;
  }
  void Report(benchmark::State& state) const {
    double per = ms / steps;
    state.counters["ms_per_step"] = per;
    state.counters["diff_ms"] = diff / steps;
    state.counters["bullet_ms"] = bullet / steps;
    state.counters["pairs"] = pairs / steps;
    state.counters["begins_per_step"] = begins / steps;
    state.counters["empty_ms"] = EmptyStepMs();
    state.counters["ratio"] = per / EmptyStepMs();
  }
};

void BM_PileFalling500(benchmark::State& state) {
  EmptyStepMs();
  Totals t;
  for (auto _ : state) {
    state.PauseTiming();
    BuildPile(true);
    eng::PhysicsWorld& w = World();
    state.ResumeTiming();
    for (int i = 0; i < 200; ++i) {
      auto t0 = Clock::now();
      w.FixedStep(kStep);
      t.Add(MsSince(t0), w.stats());
    }
  }
  t.Report(state);
  eng::Engine::Reset();
}
BENCHMARK(BM_PileFalling500)->Unit(benchmark::kMillisecond)->Iterations(3);

void RestingPile(benchmark::State& state, bool planar) {
  EmptyStepMs();
  BuildPile(planar);
  eng::PhysicsWorld& w = World();
  for (int i = 0; i < 1000; ++i) w.FixedStep(kStep);  // 20 s to come to rest
  Totals t;
  for (auto _ : state) {
    auto t0 = Clock::now();
    w.FixedStep(kStep);
    t.Add(MsSince(t0), w.stats());
  }
  t.Report(state);
  state.counters["awake"] = w.stats().awakeBodies;
  eng::Engine::Reset();
}

void BM_PileResting500(benchmark::State& state) { RestingPile(state, true); }
BENCHMARK(BM_PileResting500)->Unit(benchmark::kMicrosecond);

void BM_FreePileResting500(benchmark::State& state) { RestingPile(state, false); }
BENCHMARK(BM_FreePileResting500)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
