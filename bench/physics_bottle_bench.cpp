// Balls poured into a bottle: the engine's physics step (components, pose write-back, pair
// diff and contact events delivered to a listener on every ball) against bare Bullet with its
// default configuration (dynamic-tree broadphase, its own collision algorithms, solver and
// sleep settings) holding the same bodies: the same walls, the same balls (mass, friction,
// kept in the puzzle's plane) stepped at the same 100 Hz for the same time. Each iteration
// pours for 3 s (150 fixed steps of 0.02 s); the first one then steps on until every ball
// sleeps or 20 s have passed. Times are the thread's CPU time, so other work on the machine
// counts less; the pour counters are the median over the iterations.
//   engine_ms, bullet_ms      per 0.02 s step while pouring; ratio = engine / bare Bullet
//   rest_s, bullet_rest_s     simulated seconds until every ball slept (20 = not by then)
//   rest_cpu_ms, ...          CPU from the start of the pour until then; rest_ratio
//   outside, bullet_outside   balls that ended outside the bottle (must be 0 for the engine)
//   events_ms                 pair diff plus event dispatch per step (wall time); begins_per_step
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kPourSteps = 150;
constexpr int kMaxSteps = 1000;  // 20 s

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
  double pourMs = 0, restCpuMs = 0, restS = 0, eventsMs = 0, begins = 0;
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
  world.FixedStep(kStep);  // builds the bodies
  Listener::begins = 0;
  Run r;
  double events = 0;
  const double c0 = CpuMs();
  int step = 0;
  for (; step < kMaxSteps; ++step) {
    const auto ws = std::chrono::steady_clock::now();
    world.FixedStep(kStep);
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ws).count();
    if (step < kPourSteps) events += wallMs - world.stats().stepMs + world.stats().diffMs;
    if (step + 1 == kPourSteps) r.pourMs = (CpuMs() - c0) / kPourSteps;
    if (step + 1 >= kPourSteps && (!toRest || world.stats().awakeBodies == 0)) break;
  }
  r.restCpuMs = CpuMs() - c0;
  r.restS = (step + 1) * kStep;
  r.eventsMs = events / kPourSteps;
  r.begins = double(Listener::begins) / (step + 1);
  for (eng::GameObject* go : balls) r.outside += !bottle.Inside(go->transform().position());
  eng::Engine::Reset();
  return r;
}

// Bare Bullet as it comes, with the same bodies.
struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btDefaultMotionState>> states;

  explicit Bare(const Bottle& b) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const Wall& w : b.walls)
      Add(std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f), 0.0f, w.centre);
    for (const Ball& ball : b.balls) Add(std::make_unique<btSphereShape>(0.5f * ball.size), 1.0f, ball.at);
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
    }
    world.addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  }
  ~Bare() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void Step() {  // 0.02 s at the game's 100 Hz
    world.stepSimulation(kStep / 2, 1, kStep / 2);
    world.stepSimulation(kStep / 2, 1, kStep / 2);
  }
  bool Resting() const {
    for (auto& b : bodies)
      if (!b->isStaticObject() && b->isActive()) return false;
    return true;
  }
};

Run PourBare(const Bottle& bottle, bool toRest) {
  Bare bare(bottle);
  Run r;
  const double c0 = CpuMs();
  int step = 0;
  for (; step < kMaxSteps; ++step) {
    bare.Step();
    if (step + 1 == kPourSteps) r.pourMs = (CpuMs() - c0) / kPourSteps;
    if (step + 1 >= kPourSteps && (!toRest || bare.Resting())) break;
  }
  r.restCpuMs = CpuMs() - c0;
  r.restS = (step + 1) * kStep;
  for (size_t i = bottle.walls.size(); i < bare.bodies.size(); ++i) {
    const btVector3& p = bare.bodies[i]->getWorldTransform().getOrigin();
    r.outside += !bottle.Inside({p.x(), p.y(), p.z()});
  }
  return r;
}

void BM_PourIntoBottle(benchmark::State& state) {
  const Bottle bottle = Layout(static_cast<int>(state.range(0)));
  std::vector<double> engine, bare, ratio, rest, bareRest, restRatio, restS, bareRestS, events, begins;
  int outside = 0, bareOutside = 0;
  for (auto _ : state) {
    const bool toRest = engine.empty();
    Run e = PourEngine(bottle, toRest);
    Run b = PourBare(bottle, toRest);
    engine.push_back(e.pourMs);
    bare.push_back(b.pourMs);
    ratio.push_back(e.pourMs / b.pourMs);
    if (toRest) {
      rest.push_back(e.restCpuMs);
      bareRest.push_back(b.restCpuMs);
      restRatio.push_back(e.restCpuMs / b.restCpuMs);
      restS.push_back(e.restS);
      bareRestS.push_back(b.restS);
    }
    events.push_back(e.eventsMs);
    begins.push_back(e.begins);
    outside = std::max(outside, e.outside);
    bareOutside = std::max(bareOutside, b.outside);
  }
  state.counters["engine_ms"] = Median(engine);
  state.counters["bullet_ms"] = Median(bare);
  state.counters["ratio"] = Median(ratio);
  state.counters["rest_cpu_ms"] = Median(rest);
  state.counters["bullet_rest_cpu_ms"] = Median(bareRest);
  state.counters["rest_ratio"] = Median(restRatio);
  state.counters["rest_s"] = Median(restS);
  state.counters["bullet_rest_s"] = Median(bareRestS);
  state.counters["events_ms"] = Median(events);
  state.counters["begins_per_step"] = Median(begins);
  state.counters["outside"] = outside;
  state.counters["bullet_outside"] = bareOutside;
}
BENCHMARK(BM_PourIntoBottle)->Arg(500)->Iterations(7)->Unit(benchmark::kSecond);
BENCHMARK(BM_PourIntoBottle)->Arg(1500)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(BM_PourIntoBottle)->Arg(3000)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
