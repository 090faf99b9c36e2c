#include "app/windowed.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay_then.h"
#include "app/browser_loop.h"
#include "app/frame_stats.h"
#include "app/milestones.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/short_text.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_image.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "screens/loading.h"

namespace mf {

namespace {

// Capture requests (end-to-end tests look at the game this way). SIGUSR1 asks for the next
// frame; SIGUSR2 for the last frame before the next screen opens (the level's end state just
// before its end screen covers it). A request sent with sigqueue carries the number the
// picture is to be named by, so the asker and the game never count separately; a plain kill
// takes the next number of the game's own count (-1 here).
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_captureNow{0}, g_captureBeforeScreen{0};
void OnCaptureSignal(int signal, siginfo_t* info, void*) {
  const int asked = info && info->si_code == SI_QUEUE ? info->si_value.sival_int : 0;
  (signal == SIGUSR2 ? g_captureBeforeScreen : g_captureNow).store(asked > 0 ? asked : -1);
}

void ListenForCaptures() {
  struct sigaction sa {};
  sa.sa_sigaction = OnCaptureSignal;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGUSR1, &sa, nullptr);
  sigaction(SIGUSR2, &sa, nullptr);
}

bool ScreenOpened(const std::vector<std::string>& milestones) {
  return std::any_of(milestones.begin(), milestones.end(), [](const std::string& line) {
    return line.rfind("screen ", 0) == 0 && line.size() > 6 && line.compare(line.size() - 6, 6, " shown") == 0;
  });
}

// What the frame pacer aims at: the game's request, else the display's rate.
int TargetFps(const eng::Window& w) {
  int asked = eng::Platform::TargetFrameRate();
  if (asked > 0) return asked;
  int display = w.displayRefreshRate();
  return display > 0 ? display : 60;
}

void SyncScreen(const eng::Window& w) {
  int dw = 0, dh = 0;
  w.DrawableSize(dw, dh);
  if (dw > 0 && dh > 0) eng::Screen::SetSize(dw, dh);
}

bool LoadScene(const Options& o) {
  eng::Random::Seed(o.seed);
  return eng::Engine::Get().LoadScene(o.scene);  // a missing or broken scene has logged its line
}

// The start-up screen: the window shows the game's colour the moment it opens, while the
// sound device opens and the scene loads, instead of whatever the window held before.
void ShowStartUpScreen(eng::Window& w) {
  int dw = 0, dh = 0;
  w.DrawableSize(dw, dh);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, dw, dh);
  glClearColor(0.53f, 0.49f, 0.80f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  w.Swap();
}

// Leaves the engine and the screen as a headless run expects them.
void Finish() {
  Loading::onBarFull = nullptr;
  eng::ui::UiSystem::SetTextInputHook(nullptr);
  eng::RenderSystem::SetBackend(nullptr);
  eng::RenderSystem::SetBackdropBackend(nullptr);
  eng::RenderSystem::SetOverlayText("");
  eng::RenderSystem::SetDrawOnDemand(false);
  eng::Engine::Reset();
  eng::Screen::SetSize(720, 1280);
}

}  // namespace

// A frame read back from the GL.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

struct WindowedGame::Parts {
  explicit Parts(bool stats) : stats(stats) {}
  eng::Window window;
  eng::GlRenderer gl;
  FrameStats stats;
  int shownW = 0, shownH = 0;  // the drawable size last put up
  SignalFile signals;
  MilestoneWatch milestones;
  int captures = 0;  // the game's own count, for requests without a number
  // A request for the last frame before the next screen: its number, and the last two frames
  // drawn while it waits.
  int beforeScreen = 0;
  Pixels previous, current;
  // The captures being written, off the frame (joined when the game closes).
  std::vector<std::thread> writers;
  ~Parts() { JoinWriters(); }
  void JoinWriters() {
    for (std::thread& t : writers) t.join();
    writers.clear();
  }

  void Say(const std::string& line) { signals.Say(line); }
  int Number(int asked) { return asked > 0 ? asked : ++captures; }
  bool Read(Pixels& f) { return gl.ReadPixels(f.w, f.h, f.rgba); }
  // Writes `f` as PREFIX-N.png; whoever waits for the file never reads half of it.
  void Write(const std::string& prefix, int n, Pixels f);
};

void WindowedGame::Parts::Write(const std::string& prefix, int n, Pixels f) {
  auto write = [this, prefix, n, f = std::move(f)] {
    // WritePng puts the file in place only whole.
    if (!eng::WritePng(prefix + "-" + std::to_string(n) + ".png", f.w, f.h, f.rgba)) return;
    Say("captured " + std::to_string(n));
  };
#if defined(__EMSCRIPTEN__)
  write();  // the page has no threads; captures are for the desktop's end-to-end tests anyway
#else
  writers.emplace_back(std::move(write));
#endif
}

WindowedGame::WindowedGame(const Options& o) : o_(o), p_(std::make_unique<Parts>(o.stats)) {}

WindowedGame::~WindowedGame() {
  p_->JoinWriters();  // every asked-for capture is on disk before the game goes
  if (!opened_) return;
  p_->stats.Finish();
  Finish();
  eng::Audio::CloseDevice();
}

bool WindowedGame::Open() {
  if (!o_.signal.empty()) {
    std::string error;
    if (!p_->signals.Open(o_.signal, error)) {
      eng::log::Error("{0}", error);
      return false;
    }
  }
  eng::WindowSettings ws;
  ws.width = o_.windowW;
  ws.height = o_.windowH;
  if (!p_->window.Open(ws)) return false;
  if (!p_->gl.Init()) return false;
  p_->gl.DeferFirstMipmaps();  // the start-up screen comes sooner; its second frame makes them
  ShowStartUpScreen(p_->window);
  p_->stats.FirstFrameDrawn();
  eng::Audio::OpenDeviceInBackground();
  eng::Platform::UseSystemLinkOpener(true);  // the rating button opens the store page
  opened_ = true;
  p_->window.onPointer = [](glm::vec2 at, bool pressed) { eng::Input::FeedPointer(at, pressed); };
  p_->window.onWheel = [](glm::vec2 at, glm::vec2 notches) { eng::Input::FeedWheel(at, notches); };
  p_->window.onAppPause = [](bool paused) { eng::Application::SetPaused(paused); };
  p_->window.onText = [](const std::string& text) {
    if (auto* ui = eng::Engine::Get().FindSystem<eng::ui::UiSystem>()) ui->FeedText(text);
  };
  p_->window.onEditKey = [](int key) {
    using Key = eng::ui::UiSystem::Key;
    if (auto* ui = eng::Engine::Get().FindSystem<eng::ui::UiSystem>())
      ui->FeedKey(key == 0 ? Key::Backspace : key == 1 ? Key::Enter : Key::Escape);
  };
  eng::ui::UiSystem::SetTextInputHook([this](bool on) {
    p_->window.SetTextInput(on);
    p_->Say(on ? "text-input on" : "text-input off");
  });
  p_->window.SetTextInput(false);  // typing starts when a field takes the focus
  SyncScreen(p_->window);
  eng::RenderSystem::SetBackend(&p_->gl);
  eng::RenderSystem::SetDrawOnDemand(!o_.drawEveryFrame);
  if (!LoadScene(o_)) return false;
  if (!o_.capture.empty()) ListenForCaptures();
  if (p_->signals.isOpen()) Loading::onBarFull = [this] { p_->Say("startup-bar-full"); };
  return true;
}

eng::Window& WindowedGame::window() { return p_->window; }

bool WindowedGame::Frame(float dt, double lastFrameSeconds) {
  eng::Window& window = p_->window;
  eng::GlRenderer& gl = p_->gl;
  if (!window.PumpEvents()) return false;
  SyncScreen(window);
  const double cpuStart = ThreadCpuMs();
  eng::Engine& e = eng::Engine::Get();
  auto& render = e.System<eng::RenderSystem>();
  e.Frame(dt);
  int dw = 0, dh = 0;
  window.DrawableSize(dw, dh);
  // A frame that draws what the last one drew is neither drawn nor put up: the window keeps
  // its picture, and an idle level costs the phone no drawing at all.
  const bool show = render.lastFrameDrawn() || window.TakeExposed() || dw != p_->shownW || dh != p_->shownH;
  if (show) {
    gl.Present(dw, dh);
    p_->shownW = dw;
    p_->shownH = dh;
  }
  const bool capturing = !o_.capture.empty();
  if (capturing) {
    if (const int asked = g_captureBeforeScreen.exchange(0)) {
      p_->beforeScreen = p_->Number(asked);
      p_->previous = {};
    }
    if (p_->beforeScreen && !p_->Read(p_->current)) p_->current = {};
    if (const int asked = g_captureNow.exchange(0)) {
      Pixels now;
      if (p_->Read(now)) p_->Write(o_.capture, p_->Number(asked), std::move(now));
    }
  }
  if (show) window.Swap();
  const double cpuMs = ThreadCpuMs() - cpuStart;
  p_->stats.FirstGameFrameDrawn();
  if (capturing || p_->signals.isOpen()) {
    const std::vector<std::string> milestones = p_->milestones.AfterFrame(dt);
    if (p_->beforeScreen) {
      // A screen has opened in this frame: the one before it is the picture asked for.
      if (ScreenOpened(milestones) && !p_->previous.rgba.empty()) {
        p_->Write(o_.capture, p_->beforeScreen, std::move(p_->previous));
        p_->beforeScreen = 0;
        p_->previous = p_->current = {};
      } else {
        std::swap(p_->previous, p_->current);
      }
    }
    for (const std::string& line : milestones) p_->Say(line);
  }
  if (!o_.until.empty() && MilestoneReached(o_.until)) return false;
  if (!e.failedScene().empty()) return false;
  auto* rs = e.FindSystem<eng::RenderSystem>();
  p_->stats.CountDraw(show);
  p_->stats.Add(lastFrameSeconds, cpuMs, gl.drawCalls(), gl.uiDrawCalls(), rs ? rs->lastBallCount() : 0,
                eng::Physics::lastStepMs());
  return true;
}

int RunWindowed(const Options& o) {
  auto game = std::make_unique<WindowedGame>(o);
  if (!game->Open()) return 1;
#if defined(__EMSCRIPTEN__)
  RunBrowserLoop(std::move(game));  // the page drives the frames from here on; never returns
#endif
  eng::Window& window = game->window();
  eng::FramePacer pacer;
  int vsyncFor = -1;  // the target the swap interval was last chosen for
  bool vsync = false;
  float dt = 1.0f / 60.0f;
  for (long long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
    int fps = TargetFps(window);
    if (fps != vsyncFor) {
      // Wait for the display only when it runs at the rate asked for; otherwise (or when
      // the driver cannot wait) the pacer sleeps off the rest of each frame.
      vsync = window.SetVSync(fps == window.displayRefreshRate()) && fps == window.displayRefreshRate();
      vsyncFor = fps;
    }
    if (!game->Frame(dt, pacer.lastFrameSeconds())) break;
    pacer.Wait(vsync ? 0 : fps);
    // Real time drives the game; a long stall (a dragged window) counts as one slow frame.
    dt = float(std::clamp(pacer.lastFrameSeconds(), 0.0, 0.1));
  }
  return eng::Engine::Get().failedScene().empty() ? 0 : 1;  // the start-up screen loaded a broken scene
}

int RunScreenshotAfter(const Options& o, const std::function<bool()>& play) {
  if (o.out.empty()) {
    eng::log::Error("screenshot: --out FILE.png is needed");
    return 2;
  }
  eng::Window window;
  const eng::WindowSettings ws = eng::WindowSettings::Offscreen(o.windowW, o.windowH);
  if (!window.Open(ws)) return 1;
  eng::GlRenderer gl;
  if (!gl.Init()) return 1;
  eng::Screen::SetSize(o.windowW, o.windowH);
  // Only the last frame is drawn; a popup's blur still shows the scene from when it came on.
  eng::RenderSystem::SetBackdropBackend(&gl);
  if (!play()) {
    Finish();
    return 1;
  }
  eng::RenderFrame picture;
  eng::RenderSystem::Gather(picture);
  gl.Render(picture);
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  bool ok = gl.ReadPixels(w, h, rgba) && eng::WritePng(o.out, w, h, rgba);
  if (ok) eng::log::Info("screenshot {0}x{1} written to {2}", w, h, eng::ShortText(o.out, 200));
  Finish();
  return ok ? 0 : 1;
}

int RunScreenshot(const Options& o, const std::function<void(long long)>& beforeFrame) {
  return RunScreenshotAfter(o, [&] {
    if (!LoadScene(o)) return false;
    // The frames run as a headless run does (fixed steps, nothing drawn); then one picture.
    const long long frames = o.frames >= 0 ? o.frames : 60;
    eng::Engine& e = eng::Engine::Get();
    for (long long f = 0; f < frames; ++f) {
      if (beforeFrame) beforeFrame(f);
      e.Frame(1.0f / 60.0f);
    }
    if (o.then.empty()) return true;
    // The HUD's buttons pressed during play (the shop, the settings), then half a second for
    // what they opened to come in.
    ThenResult then = PlayThen(o.then);
    if (!then.ok) {
      eng::log::Error("screenshot: {0}", then.error);
      return false;
    }
    for (int f = 0; f < 30; ++f) e.Frame(1.0f / 60.0f);
    return true;
  });
}

}  // namespace mf
