// Balls poured into a bottle: the engine's physics step (components, pose write-back, pair
// diff and contact events delivered to a listener on every ball) against two bare Bullet
// worlds holding the same bodies (the same walls, the same balls, kept in the puzzle's plane,
// stepped at the same 100 Hz):
//   - Bullet as it comes: dynamic-tree broadphase, its own collision algorithms, friction
//     rule, solver and sleep settings (what a new user writes);
//   - Bullet with the engine's own choices: the same broadphase, sphere-pair algorithm,
//     averaged materials, damping, sleep thresholds and delay and continuous-collision
//     settings, so what is left between it and the engine is the engine's own overhead.
// Each iteration pours for 3 s (150 fixed steps of 0.02 s) after a first step that builds
// the bodies; the first iteration then steps every world on until each of its balls sleeps
// or the rest cap passes, and counts the balls that ended outside the bottle only then.
// Times are the thread's CPU time, so other work on the machine counts less; the pour
// counters are the median over the iterations.
//   engine_ms, bullet_ms, same_ms  per 0.02 s step while pouring
//   ratio, same_ratio              engine / Bullet as it comes, engine / Bullet the engine's way
//   first_ms, bullet_first_ms      the step that builds the bodies (adding them, for Bullet)
//   rest_s, bullet_rest_s, ...     simulated seconds until every ball slept; a world that did
//                                  not sleep by the cap is named in the label instead, and
//                                  rest_ratio (CPU until rest) is given only when both slept
//   outside, bullet_outside, ...   balls that ended outside the bottle (0 for the engine)
//   events_ms                      pair diff plus event dispatch per step (wall time); begins_per_step
//   growth_exponent, nlogn_ratio   against the 1,500-ball run of the same process: engine_ms grows
//                                  as n to this power; its growth over n log n's (1 = n log n)
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/level_broadphase.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sleep_delay.h"
#include "engine/physics/sphere_pair_algorithm.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kPourSteps = 150;
// Simulated time the rest phase may take (20 s): the lost balls are counted only once every
// world has slept or this has passed, never while balls are still in the air.
int RestCapSteps(size_t) { return 1000; }

double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Ball {
  glm::vec3 at;
  float size;  // diameter
};
struct Wall {
  glm::vec3 centre, size;
};
struct Bottle {
  std::vector<Wall> walls;
  std::vector<Ball> balls;
  float width = 0, height = 0;
  // Inside the walls and above the floor, in the plane.
  bool Inside(glm::vec3 p) const {
    return std::abs(p.x) < width / 2 && p.y > 0.0f && p.y < height && std::abs(p.z) < 0.01f;
  }
};

// A bottle in the puzzle's plane, wide enough for n balls of 0.3 to 0.6, and its balls on a
// grid above its floor, all below the top of its walls.
Bottle Layout(int n) {
  eng::Random::Seed(5);
  Bottle b;
  b.width = 8.0f * std::sqrt(n / 500.0f);
  const int perRow = static_cast<int>(b.width / 0.65f);
  b.height = 1.0f + (n / perRow + 1) * 0.65f + 5.0f;
  const float wall = 0.3f;
  b.walls = {{{0, -wall / 2, 0}, {b.width + 2 * wall, wall, 1.4f}},
             {{-(b.width + wall) / 2, b.height / 2, 0}, {wall, b.height, 1.4f}},
             {{(b.width + wall) / 2, b.height / 2, 0}, {wall, b.height, 1.4f}}};
  for (int i = 0; i < n; ++i)
    b.balls.push_back({{-b.width / 2 + 0.4f + (i % perRow) * 0.65f, 1.0f + (i / perRow) * 0.65f, 0.0f},
                       eng::Random::Range(0.3f, 0.6f)});
  return b;
}

struct Run {
  double firstMs = 0, pourMs = 0, restCpuMs = 0, restS = 0, eventsMs = 0, begins = 0;
  bool slept = false;
  int outside = 0;
};

// Counts contact begins: the game's balls all listen for contacts.
struct Listener : eng::Component {
  static inline long long begins = 0;
  void OnCollisionEnter(const eng::Collision&) override { ++begins; }
};

Run PourEngine(const Bottle& bottle, bool toRest) {
  eng::Engine::Reset();
  eng::GameObject* root = eng::GameObject::Create("Bottle");
  for (const Wall& w : bottle.walls) {
    auto* box = root->AddComponent<eng::BoxCollider>();
    box->center = w.centre;
    box->size = w.size;
  }
  std::vector<eng::GameObject*> balls;
  for (const Ball& b : bottle.balls) {
    eng::GameObject* go = eng::GameObject::Create("Ball");
    go->transform().SetPosition(b.at);
    go->transform().SetLocalScale(glm::vec3(b.size));
    go->AddComponent<eng::Rigidbody>()->freezePositionZ = true;
    go->AddComponent<eng::SphereCollider>();
    go->AddComponent<Listener>();
    balls.push_back(go);
  }
  eng::PhysicsWorld& world = eng::Engine::Get().System<eng::PhysicsWorld>();
  Run r;
  const double f0 = CpuMs();
  world.FixedStep(kStep);  // builds the bodies
  r.firstMs = CpuMs() - f0;
  Listener::begins = 0;
  double events = 0;
  const double c0 = CpuMs();
  const int cap = toRest ? RestCapSteps(bottle.balls.size()) : kPourSteps;
  int step = 0;
  for (; step < cap; ++step) {
    const auto ws = std::chrono::steady_clock::now();
    world.FixedStep(kStep);
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ws).count();
    if (step < kPourSteps) events += wallMs - world.stats().stepMs + world.stats().diffMs;
    if (step + 1 == kPourSteps) r.pourMs = (CpuMs() - c0) / kPourSteps;
    r.slept = world.stats().awakeBodies == 0;
    if (step + 1 >= kPourSteps && (!toRest || r.slept)) break;
  }
  r.restCpuMs = CpuMs() - c0;
  r.restS = (std::min(step, cap - 1) + 1) * kStep;
  r.eventsMs = events / kPourSteps;
  r.begins = double(Listener::begins) / (step + 1);
  for (eng::GameObject* go : balls) r.outside += !bottle.Inside(go->transform().position());
  eng::Engine::Reset();
  return r;
}

// Bullet with the same bodies: as it comes, or configured the way the engine configures it.
struct Bare {
  bool engineWay;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::unique_ptr<btBroadphaseInterface> broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btDefaultMotionState>> states;

  Bare(const Bottle& b, bool engineWay) : engineWay(engineWay) {
    if (engineWay) {
      dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, eng::SpherePairCreateFunc());
      broadphase = std::make_unique<eng::LevelBroadphase>();
      gCalculateCombinedFrictionCallback = AverageFriction;
      gCalculateCombinedRestitutionCallback = AverageRestitution;
    } else {
      broadphase = std::make_unique<btDbvtBroadphase>();
    }
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    if (engineWay) world->setForceUpdateAllAabbs(false);
    for (const Wall& w : b.walls)
      Add(std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f), 0.0f, w.centre);
    for (const Ball& ball : b.balls) Add(std::make_unique<btSphereShape>(0.5f * ball.size), 1.0f, ball.at);
  }
  static btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
  }
  static btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
  }
  void Add(std::unique_ptr<btCollisionShape> shape, float mass, glm::vec3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(at.x, at.y, at.z));
    states.push_back(std::make_unique<btDefaultMotionState>(t));
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shape.get(), inertia));
    if (mass > 0) {  // the puzzle's plane
      body->setLinearFactor(btVector3(1, 1, 0));
      body->setAngularFactor(btVector3(0, 0, 1));
      if (engineWay) {
        const float radius = static_cast<btSphereShape*>(shape.get())->getRadius();
        body->setCcdMotionThreshold(radius);
        body->setCcdSweptSphereRadius(0.75f * radius);
        body->setSleepingThresholds(eng::PhysicsWorld::kSleepLinear, eng::PhysicsWorld::kSleepAngular);
        body->setDamping(0.0f, 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep));  // angular drag 0.05
      }
    }
    world->addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  }
  ~Bare() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
    world.reset();
    gCalculateCombinedFrictionCallback = btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = btManifoldResult::calculateCombinedRestitution;
  }
  void Step() {  // 0.02 s at the game's 100 Hz
    eng::ScopedSleepDelay delay(engineWay ? eng::PhysicsWorld::kSleepDelay : gDeactivationTime);
    world->stepSimulation(kStep / 2, 1, kStep / 2);
    world->stepSimulation(kStep / 2, 1, kStep / 2);
  }
  bool Resting() const {
    for (auto& b : bodies)
      if (!b->isStaticObject() && b->isActive()) return false;
    return true;
  }
};

Run PourBare(const Bottle& bottle, bool toRest, bool engineWay) {
  Run r;
  const double f0 = CpuMs();
  Bare bare(bottle, engineWay);
  bare.Step();  // the engine's first step builds its bodies; this is Bullet's
  r.firstMs = CpuMs() - f0;
  const double c0 = CpuMs();
  const int cap = toRest ? RestCapSteps(bottle.balls.size()) : kPourSteps;
  int step = 0;
  for (; step < cap; ++step) {
    bare.Step();
    if (step + 1 == kPourSteps) r.pourMs = (CpuMs() - c0) / kPourSteps;
    r.slept = bare.Resting();
    if (step + 1 >= kPourSteps && (!toRest || r.slept)) break;
  }
  r.restCpuMs = CpuMs() - c0;
  r.restS = (std::min(step, cap - 1) + 1) * kStep;
  for (size_t i = bottle.walls.size(); i < bare.bodies.size(); ++i) {
    const btVector3& p = bare.bodies[i]->getWorldTransform().getOrigin();
    r.outside += !bottle.Inside({p.x(), p.y(), p.z()});
  }
  return r;
}

void BM_PourIntoBottle(benchmark::State& state) {
  const Bottle bottle = Layout(static_cast<int>(state.range(0)));
  std::vector<double> engine, bare, same, ratio, sameRatio, first, bareFirst, events, begins;
  Run restEngine, restBare, restSame;
  for (auto _ : state) {
    const bool toRest = engine.empty();
    Run e = PourEngine(bottle, toRest);
    Run b = PourBare(bottle, toRest, false);
    Run w = PourBare(bottle, toRest, true);
    if (toRest) restEngine = e, restBare = b, restSame = w;
    engine.push_back(e.pourMs);
    bare.push_back(b.pourMs);
    same.push_back(w.pourMs);
    ratio.push_back(e.pourMs / b.pourMs);
    sameRatio.push_back(e.pourMs / w.pourMs);
    first.push_back(e.firstMs);
    bareFirst.push_back(b.firstMs);
    events.push_back(e.eventsMs);
    begins.push_back(e.begins);
  }
  state.counters["engine_ms"] = Median(engine);
  state.counters["bullet_ms"] = Median(bare);
  state.counters["same_ms"] = Median(same);
  state.counters["ratio"] = Median(ratio);
  state.counters["same_ratio"] = Median(sameRatio);
  state.counters["first_ms"] = Median(first);
  state.counters["bullet_first_ms"] = Median(bareFirst);
  state.counters["first_ratio"] = Median(first) / Median(bareFirst);
  state.counters["events_ms"] = Median(events);
  // Growth with the ball count, against the smallest run of the scaling range.
  static std::map<int, double> engineMsByCount;
  const int n = static_cast<int>(state.range(0));
  engineMsByCount[n] = Median(engine);
  constexpr int kScaleFrom = 1500;
  if (n > kScaleFrom && engineMsByCount.count(kScaleFrom)) {
    const double growth = Median(engine) / engineMsByCount[kScaleFrom];
    state.counters["growth_exponent"] = std::log(growth) / std::log(double(n) / kScaleFrom);
    state.counters["nlogn_ratio"] = growth / (double(n) * std::log(double(n)) / (kScaleFrom * std::log(double(kScaleFrom))));
  }
  state.counters["begins_per_step"] = Median(begins);
  // The rest phase: seconds until asleep, or a word in the label when a world never slept.
  const double capS = RestCapSteps(bottle.balls.size()) * kStep;
  std::string label;
  auto rest = [&](const char* name, const Run& r) {
    state.counters[std::string(name) + "rest_s"] = r.restS;
    state.counters[std::string(name) + "outside"] = r.outside;
    if (!r.slept) label += std::string(label.empty() ? "" : "; ") + (*name ? name : "engine_") + "not asleep by " +
                           std::to_string(static_cast<int>(capS)) + " s";
  };
  rest("", restEngine);
  rest("bullet_", restBare);
  rest("same_", restSame);
  if (restEngine.slept && restBare.slept) state.counters["rest_ratio"] = restEngine.restCpuMs / restBare.restCpuMs;
  state.SetLabel(label);
}
BENCHMARK(BM_PourIntoBottle)->Arg(500)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(BM_PourIntoBottle)->Arg(1500)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_PourIntoBottle)->Arg(3000)->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_PourIntoBottle)->Arg(6000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PourIntoBottle)->Arg(12000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
