// Balls piled in a bottle: the engine's physics step (components, pose write-back, pair diff
// and contact events delivered to a listener on every ball) against a bare Bullet world with
// the same bodies and the same settings, stepped the same 150 steps (3 s of pouring) in the
// same run. Counters: engine_ms and bullet_ms per 0.02 s step, ratio = engine / bare Bullet
// (the event layer should add at most 15%), events_ms (pair diff plus event dispatch per
// step) and begins_per_step.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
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
constexpr int kSteps = 150;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Ball {
  glm::vec3 at;
  float size;  // diameter
};
struct Wall {
  glm::vec3 centre, size;
};

// A bottle in the puzzle's plane, wide enough for n balls of 0.3 to 0.6, and its balls on a grid above it.
void Layout(int n, std::vector<Wall>& walls, std::vector<Ball>& balls) {
  eng::Random::Seed(5);
  const float width = 8.0f * std::sqrt(n / 500.0f), height = 60.0f, wall = 0.3f;
  walls = {{{0, -wall / 2, 0}, {width + 2 * wall, wall, 1.4f}},
           {{-(width + wall) / 2, height / 2, 0}, {wall, height, 1.4f}},
           {{(width + wall) / 2, height / 2, 0}, {wall, height, 1.4f}}};
  const int perRow = static_cast<int>(width / 0.65f);
  balls.clear();
  for (int i = 0; i < n; ++i)
    balls.push_back({{-width / 2 + 0.4f + (i % perRow) * 0.65f, 1.0f + (i / perRow) * 0.65f, 0.0f},
                     eng::Random::Range(0.3f, 0.6f)});
}

// Counts contact begins: the game's balls all listen for contacts.
struct Listener : eng::Component {
  static inline long long begins = 0;
  void OnCollisionEnter(const eng::Collision&) override { ++begins; }
};

struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btDefaultMotionState>> states;

  Bare(const std::vector<Wall>& walls, const std::vector<Ball>& balls) {
    // The same choices the engine makes: the convex algorithm for sphere pairs, 10 solver
    // passes, two internal steps per fixed step, CCD and sleep thresholds per ball.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                                                                  CONVEX_HULL_SHAPE_PROXYTYPE));
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->getSolverInfo().m_numIterations = 10;
    for (const Wall& w : walls) Add(std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f), 0.0f, w.centre, 0.0f);
    for (const Ball& b : balls) Add(std::make_unique<btSphereShape>(0.5f * b.size), 1.0f, b.at, 0.5f * b.size);
  }
  void Add(std::unique_ptr<btCollisionShape> shape, float mass, glm::vec3 at, float radius) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(at.x, at.y, at.z));
    states.push_back(std::make_unique<btDefaultMotionState>(t));
    btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shape.get(), inertia);
    info.m_friction = 0.5f;
    auto body = std::make_unique<btRigidBody>(info);
    if (mass > 0) {
      body->setLinearFactor(btVector3(1, 1, 0));
      body->setAngularFactor(btVector3(0, 0, 1));
      body->setCcdMotionThreshold(radius);
      body->setCcdSweptSphereRadius(0.75f * radius);
      body->setSleepingThresholds(0.5f, 0.8f);
      body->setDamping(0.0f, 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep));
    }
    world->addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
  }
  ~Bare() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
  }
  void Step() {
    world->stepSimulation(kStep / 2, 0, kStep / 2);
    world->stepSimulation(kStep / 2, 0, kStep / 2);
  }
};

void BM_BallsInABottle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Wall> walls;
  std::vector<Ball> balls;
  double engineMs = 0, bareMs = 0, eventsMs = 0;
  long long begins = 0;
  for (auto _ : state) {
    Layout(n, walls, balls);
    // The engine: the same walls and balls as components.
    eng::Engine::Reset();
    eng::GameObject* bottle = eng::GameObject::Create("Bottle");
    for (const Wall& w : walls) {
      auto* box = bottle->AddComponent<eng::BoxCollider>();
      box->center = w.centre;
      box->size = w.size;
    }
    for (const Ball& b : balls) {
      eng::GameObject* go = eng::GameObject::Create("Ball");
      go->transform().SetPosition(b.at);
      go->transform().SetLocalScale(glm::vec3(b.size));
      go->AddComponent<eng::Rigidbody>()->freezePositionZ = true;
      go->AddComponent<eng::SphereCollider>();
      go->AddComponent<Listener>();
    }
    eng::PhysicsWorld& world = eng::Engine::Get().System<eng::PhysicsWorld>();
    world.FixedStep(kStep);  // builds the bodies
    Listener::begins = 0;
    double events = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      auto ts = Clock::now();
      world.FixedStep(kStep);
      events += MsSince(ts) - world.stats().stepMs + world.stats().diffMs;
    }
    engineMs = MsSince(t0) / kSteps;
    eventsMs = events / kSteps;
    begins = Listener::begins;
    eng::Engine::Reset();

    // Bare Bullet with the same bodies.
    Bare bare(walls, balls);
    bare.Step();
    auto t1 = Clock::now();
    for (int i = 0; i < kSteps; ++i) bare.Step();
    bareMs = MsSince(t1) / kSteps;
  }
  state.counters["engine_ms"] = engineMs;
  state.counters["bullet_ms"] = bareMs;
  state.counters["ratio"] = engineMs / bareMs;
  state.counters["events_ms"] = eventsMs;
  state.counters["begins_per_step"] = double(begins) / kSteps;
}
BENCHMARK(BM_BallsInABottle)->Arg(500)->Arg(1500)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
