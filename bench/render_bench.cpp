// Rendering cost per frame: a fixture scene (camera, floor, bottle, N balls) drawn by the GL
// renderer (SDL's offscreen driver, Mesa here) and presented, beside the simplest frame on the
// same context in the same run: clear the window and present it. Counters: draw calls and
// balls per frame (draw calls stay flat as balls grow, since balls are instanced impostors),
// gl_ms, clear_present_ms, ratio = gl_ms / clear_present_ms, and the headless frame.
// BM_RenderLevelGl does the same for level 1 of the real game with 1500 balls, in the game
// thread's CPU time.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <ctime>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/store/store.h"
#include "bench/scratch_store.h"
#include "foundation/pool.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "screens/ui_screens.h"

#include <filesystem>

namespace {

// One window and renderer for the whole run.
struct GlContext {
  eng::Window window;
  eng::GlRenderer renderer;
  bool ok = false;
  GlContext() {
    const eng::WindowSettings ws = eng::WindowSettings::Offscreen();
    ok = window.Open(ws) && renderer.Init();
  }
};
GlContext& Gl() {
  static GlContext* g = new GlContext();  // lives to the end of the process with its context
  return *g;
}

std::shared_ptr<eng::Material> MakeMaterial(const eng::Color& c, const char* shading) {
  auto m = std::make_shared<eng::Material>();
  m->color = c;
  m->shading = shading;
  return m;
}

void BuildScene(int balls) {
  eng::Engine::Reset();
  eng::Screen::SetSize(720, 1280);
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, 30});
  cam->AddComponent<eng::Camera>();
  auto add = [](const char* name, const char* mesh, glm::vec3 pos, glm::vec3 scale, std::shared_ptr<eng::Material> m) {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = mesh;
    r->SetMaterial(std::move(m));
  };
  add("Bg", "Quad", {0, 0, -2}, {16, 28, 1}, MakeMaterial({0.4f, 0.6f, 0.85f, 1}, "unlit"));
  add("Floor", "Box", {0, -11, 0}, {14, 1, 2}, MakeMaterial({0.3f, 0.5f, 0.7f, 1}, "lit"));
  add("Bottle", "Bottle", {0, -8, 0}, {4, 4, 4}, MakeMaterial({0.7f, 0.9f, 1.0f, 0.3f}, "glass"));
  auto red = MakeMaterial({0.9f, 0.2f, 0.2f, 1}, "lit"), gold = MakeMaterial({0.95f, 0.8f, 0.2f, 1}, "lit");
  // Balls of 0.3 in a grid over the play area, two materials.
  for (int i = 0; i < balls; ++i) {
    glm::vec3 p(float(i % 40) * 0.32f - 6.4f, float(i / 40 % 70) * 0.32f - 10.0f, float(i / 2800) * 0.3f);
    add("Ball", "Sphere", p, glm::vec3(0.3f), i % 2 ? red : gold);
  }
}

// Presents the frame drawn last and waits for the driver to finish it.
void PresentAndFinish(GlContext& gl) {
  int w = 0, h = 0;
  gl.window.DrawableSize(w, h);
  gl.renderer.Present(w, h);
  gl.window.Swap();
  glFinish();
}

// The baseline frame: clear the window and present it, nothing drawn.
void ClearAndPresent(GlContext& gl) {
  int w = 0, h = 0;
  gl.window.DrawableSize(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glClearColor(0.4f, 0.6f, 0.85f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.window.Swap();
  glFinish();
}

double ThreadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and game-thread CPU time of one clear-and-present frame, over `frames` frames.
void ClearPresentMs(GlContext& gl, int frames, double& wallMs, double& cpuMs) {
  for (int i = 0; i < 5; ++i) ClearAndPresent(gl);
  auto start = std::chrono::steady_clock::now();
  double c0 = ThreadCpuMs();
  for (int i = 0; i < frames; ++i) ClearAndPresent(gl);
  cpuMs = (ThreadCpuMs() - c0) / frames;
  wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

double HeadlessFrameMs(int frames) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_RenderFrameHeadless(benchmark::State& state) {
  eng::log::SetQuiet(true);
  eng::RenderSystem::SetBackend(nullptr);
  BuildScene(int(state.range(0)));
  for (auto _ : state) eng::Engine::Get().Frame(1.0f / 60.0f);
  state.counters["balls"] = double(state.range(0));
  eng::Engine::Reset();
}

void BM_RenderFrameGl(benchmark::State& state) {
  eng::log::SetQuiet(true);
  GlContext& gl = Gl();
  if (!gl.ok) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  BuildScene(int(state.range(0)));
  eng::RenderSystem::SetBackend(nullptr);
  double headless = HeadlessFrameMs(60);
  double baseline = 0, baselineCpu = 0;
  ClearPresentMs(gl, 60, baseline, baselineCpu);  // the baseline, same context, same run
  eng::RenderSystem::SetBackend(&gl.renderer);
  eng::Engine::Get().System<eng::RenderSystem>();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    eng::Engine::Get().Frame(1.0f / 60.0f);
    PresentAndFinish(gl);  // count the drawing itself, not only handing it to the driver
  }
  double glMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                double(std::max<int64_t>(1, state.iterations()));
  state.counters["draw_calls"] = gl.renderer.drawCalls();
  state.counters["balls"] = double(state.range(0));
  state.counters["headless_ms"] = headless;
  state.counters["clear_present_ms"] = baseline;
  state.counters["gl_ms"] = glMs;
  state.counters["ratio"] = baseline > 0 ? glMs / baseline : 0.0;
  eng::RenderSystem::SetBackend(nullptr);
  eng::Engine::Reset();
}

// Level 1 of the real game (in-game scene, templates, physics) with `balls` balls of the
// default skin held still over the play area, so each frame draws the same picture.
bool BuildLevel(int balls) {
  eng::Engine::Reset();
  eng::Screen::SetSize(720, 1280);
  mf::InstallUiScreens();
  if (!eng::Engine::Get().LoadScene("InGame")) return false;
  mf::Level* level = mf::GameManager::Inst()->level();
  if (!level) return false;
  for (int i = 0; i < balls; ++i) {
    eng::GameObject* b = mf::GPoolManager::Inst()->Add("Prefabs/Balls/Ball 0", &level->transform(), true);
    if (!b) return false;
    b->transform().SetPosition({float(i % 36) * 0.36f - 6.3f, float(i / 36) * 0.36f - 9.0f, 0.0f});
    b->transform().SetLocalScale(glm::vec3(0.34f));
    if (auto* rb = b->GetComponent<eng::Rigidbody>()) rb->isKinematic = true;
  }
  for (int i = 0; i < 3; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);
  return true;
}

// CPU time per frame of that level drawn under Mesa, beside the same level headless.
void BM_RenderLevelGl(benchmark::State& state) {
  eng::log::SetQuiet(true);
  GlContext& gl = Gl();
  if (!gl.ok) {
    state.SkipWithError("no OpenGL ES 3.0 context");
    return;
  }
  eng::RenderSystem::SetBackend(nullptr);
  mf::bench::ScratchStore store("mf-render-bench");
  if (!store.open || !BuildLevel(int(state.range(0)))) {
    state.SkipWithError("level 1 could not be built");
    return;
  }
  double clearWall = 0, clearCpu = 0;
  ClearPresentMs(gl, 60, clearWall, clearCpu);
  // The game's own thread, and every thread (Mesa rasterises on worker threads).
  auto cpuMs = [](clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  double c0 = cpuMs();
  const int frames = 60;
  for (int i = 0; i < frames; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);
  double headless = (cpuMs() - c0) / frames;
  eng::RenderSystem::SetBackend(&gl.renderer);
  eng::Engine::Get().System<eng::RenderSystem>();
  double c1 = cpuMs(), all1 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) {
    eng::Engine::Get().Frame(1.0f / 60.0f);
    PresentAndFinish(gl);
  }
  const double n = double(std::max<int64_t>(1, state.iterations()));
  double cpu = (cpuMs() - c1) / n;
  state.counters["cpu_ms_all_threads"] = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - all1) / n;
  state.counters["balls"] = double(state.range(0));
  state.counters["cpu_ms_gl"] = cpu;
  state.counters["cpu_ms_headless"] = headless;
  state.counters["cpu_ms_clear_present"] = clearCpu;
  state.counters["ratio"] = clearCpu > 0 ? cpu / clearCpu : 0.0;
  state.counters["draw_calls"] = gl.renderer.drawCalls();
  eng::RenderSystem::SetBackend(nullptr);
  eng::Engine::Reset();
}

}  // namespace

BENCHMARK(BM_RenderLevelGl)->Arg(1500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameHeadless)->Arg(1500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameGl)->Arg(100)->Arg(1500)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
