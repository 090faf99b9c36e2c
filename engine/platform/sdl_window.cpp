/*
 * Opens an SDL window with an OpenGL ES 3.0 context, turns SDL events into callbacks and paces
 * frames. Opening tries the desktop first and falls back to offscreen drawing, unless the
 * environment names a driver or the settings prefer offscreen. Mouse and touch positions are both
 * converted to drawable pixels with the origin at the bottom left, so listeners see one pointer. A
 * close request only marks the window closed; the SDL objects live until Close or the destructor.
 * The frame pacer is separate and shares no state with the window.
 */
#include "engine/platform/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/log.h"

namespace eng {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoUp = false;
  bool closed = false;
  bool exposed = true;  // the window's picture must be put up again (shown, uncovered, resized)
  SDL_FingerID finger = 0;  // the one finger that drives the pointer
  bool fingerDown = false;

  bool TryOpen(const WindowSettings& s, bool offscreen, std::string& error);
  void Shut();
  glm::vec2 FromWindow(int x, int y) const;
  glm::vec2 FromTouch(float x, float y) const;
};

// Tears down in reverse order of creation, as the context belongs to the window and both need the
// video subsystem. Clearing the fields lets it run again harmlessly, which Open relies on when it
// closes before every attempt.
void Window::Impl::Shut() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context = nullptr;
  window = nullptr;
  videoUp = false;
}

bool Window::Impl::TryOpen(const WindowSettings& s, bool offscreen, std::string& error) {
  // The hint has to come before SDL_InitSubSystem, because that call picks the driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, offscreen ? "offscreen" : "");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  videoUp = true;
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own frame buffer

  // SDL left to choose may land on a driver without a desktop (its own offscreen one): that is
  // no real window, and its made-up display size must not shrink the window.
  const char* chosen = SDL_GetCurrentVideoDriver();
  if (!offscreen && chosen && (std::string(chosen) == "offscreen" || std::string(chosen) == "dummy")) {
    error = std::string("SDL reached no desktop and chose its ") + chosen + " driver";
    Shut();
    return false;
  }
  int w = s.width, h = s.height;
  SDL_Rect usable;
  if (s.fitToDesktop && !offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The 1.0 keeps the window from growing, and a single factor keeps its proportions: 1000x2000
    // on a usable area of 1920x1000 gives min(1, 1.92, 0.5) = 0.5, so 500x1000.
    double scale = std::min({1.0, double(usable.w) / w, double(usable.h) / h});
    w = std::max(1, int(w * scale));
    h = std::max(1, int(h * scale));
  }
  window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window) context = SDL_GL_CreateContext(window);
  if (!window || !context) {
    // Read the error before Shut, whose own SDL calls could replace it.
    error = SDL_GetError();
    Shut();
    return false;
  }
  SDL_GL_MakeCurrent(window, context);
  return true;
}

// Window units can be larger than pixels on high-density displays, hence the scaling. The half
// aims at the middle of the unit, and y is flipped to grow upwards: in an 800x600 window with a
// 1600x1200 drawable, (0, 0) becomes (1, 1199).
glm::vec2 Window::Impl::FromWindow(int x, int y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  float sx = float(dw) / float(std::max(1, ww)), sy = float(dh) / float(std::max(1, wh));
  return glm::vec2((float(x) + 0.5f) * sx, float(dh) - (float(y) + 0.5f) * sy);
}

// SDL gives touches as fractions of the window, so only the drawable size is needed: (0.25, 0.25)
// on 1600x1200 becomes (400, 900).
glm::vec2 Window::Impl::FromTouch(float x, float y) const {
  int dw = 1, dh = 1;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  return glm::vec2(x * float(dw), (1.0f - y) * float(dh));
}

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& s) {
  Close();
  impl_->closed = false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool askedFor = asked && *asked;
  std::string error;
  bool ok = false;
  // A driver named in the environment gets one attempt; if that fails, Open fails instead of
  // falling back to offscreen.
  if (askedFor) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, asked);
    ok = impl_->TryOpen(s, std::string(asked) == "offscreen", error);
  } else {
    ok = !s.preferOffscreen && impl_->TryOpen(s, false, error);
    if (!ok && !s.preferOffscreen) {
      // A desktop was named but would not give a window: say why, as the game then draws
      // where nobody sees it. With no desktop at all (a server, CI) drawing offscreen is the plan.
      const char* x = std::getenv("DISPLAY");
      const char* wl = std::getenv("WAYLAND_DISPLAY");
      if ((x && *x) || (wl && *wl)) log::Warning("no window on the desktop: {0}; drawing offscreen", error);
    }
    // Runs the offscreen attempt only if no window is open yet. A failure here overwrites the
    // desktop's error, which is why that one is logged first.
    ok = ok || impl_->TryOpen(s, true, error);
  }
  if (!ok) {
    log::Error("cannot open a window with an OpenGL ES 3.0 context: {0}", error);
    return false;
  }
  int w = 0, h = 0;
  DrawableSize(w, h);
  log::Info("window {0}x{1} on the {2} video driver", w, h, driver());
  return true;
}

void Window::Close() {
  if (impl_) impl_->Shut();
}

// Reading clears the flag, so one caller should own it. It starts out true, so the first call asks
// for a picture even before any event.
bool Window::TakeExposed() {
  const bool was = impl_->exposed;
  impl_->exposed = false;
  return was;
}

bool Window::isOpen() const { return impl_->window && !impl_->closed; }

// Empties the whole queue on each call, so events queued behind a close request are still
// delivered before it returns false.
bool Window::PumpEvents() {
  Impl& w = *impl_;
  if (!w.window) return false;
  SDL_Event e;
  auto pointer = [&](glm::vec2 p, bool pressed) {
    if (onPointer) onPointer(p, pressed);
  };
  // Minimising and going to the background both end here and repeats are not filtered, so a
  // listener must accept the same value twice in a row.
  auto pause = [&](bool paused) {
    if (onAppPause) onAppPause(paused);
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        w.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) w.closed = true;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) pause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) pause(false);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          w.exposed = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        pause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause(false);
        break;
      // Touches also arrive as mouse events from SDL; those are skipped, the touch is used.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          pointer(w.FromWindow(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEMOTION:
        // Movement without the left button is reported too, as a pointer that is not pressed.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          pointer(w.FromWindow(e.motion.x, e.motion.y), (e.motion.state & SDL_BUTTON_LMASK) != 0);
        break;
      case SDL_MOUSEWHEEL:
        // As the system reports it, so the player's "natural scrolling" setting holds.
        if (e.wheel.which != SDL_TOUCH_MOUSEID && onWheel)
          onWheel(w.FromWindow(e.wheel.mouseX, e.wheel.mouseY), glm::vec2(e.wheel.preciseX, e.wheel.preciseY));
        break;
      case SDL_TEXTINPUT:
        if (onText) onText(e.text.text);
        break;
      case SDL_KEYDOWN:
        // The listener gets 0 for backspace, 1 for either enter key and 2 for escape.
        // Auto-repeated presses are passed on as well, so a held backspace keeps deleting.
        if (onEditKey) {
          const SDL_Keycode k = e.key.keysym.sym;
          if (k == SDLK_BACKSPACE)
            onEditKey(0);
          else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
            onEditKey(1);
          else if (k == SDLK_ESCAPE)
            onEditKey(2);
        }
        break;
      case SDL_FINGERDOWN:
        // Further fingers are ignored while one is down. When that one lifts, a finger still
        // resting is not adopted; the next new touch takes over the pointer.
        if (!w.fingerDown) {
          w.fingerDown = true;
          w.finger = e.tfinger.fingerId;
          pointer(w.FromTouch(e.tfinger.x, e.tfinger.y), true);
        }
        break;
      case SDL_FINGERMOTION:
        if (w.fingerDown && e.tfinger.fingerId == w.finger) pointer(w.FromTouch(e.tfinger.x, e.tfinger.y), true);
        break;
      case SDL_FINGERUP:
        if (w.fingerDown && e.tfinger.fingerId == w.finger) {
          w.fingerDown = false;
          pointer(w.FromTouch(e.tfinger.x, e.tfinger.y), false);
        }
        break;
      default:
        break;
    }
  }
  return !w.closed;
}

void Window::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
}

void Window::SetTextInput(bool on) {
  if (!isOpen()) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void Window::Swap() {
  if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

std::string Window::driver() const {
  const char* d = impl_->videoUp ? SDL_GetCurrentVideoDriver() : nullptr;
  return d ? d : "";
}

// Returns 0 when the rate is unknown: no window, a failed query, or a display mode that doesn't
// state one.
int Window::displayRefreshRate() const {
  if (!impl_->window) return 0;
  SDL_DisplayMode m;
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &m) != 0) return 0;
  return m.refresh_rate;
}

bool Window::SetVSync(bool on) { return impl_->window && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

FramePacer::FramePacer() : last_(Now()) {}

double FramePacer::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Deadlines advance by whole periods from the previous deadline, so small oversleeps do not add
// up. At 50 fps a first call at 10.00 s sets 10.02; a call at 10.035 moves it to 10.04 and sleeps
// 5 ms; one at 10.09 finds 10.06 more than a period past, so it resets to 10.09 and does not
// sleep.
void FramePacer::Wait(int fps) {
  double now = Now();
  if (fps > 0) {
    const double period = 1.0 / fps;
    next_ = next_ == 0.0 ? now + period : next_ + period;
    if (now > next_ + period) next_ = now;  // far behind: start afresh rather than rush
    if (next_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(next_ - now));
  } else {
    // Zero stands for no deadline, so pacing starts from the current time when a limit is set
    // again.
    next_ = 0.0;
  }
  // Taken after the sleep, so the frame time covers both the work and the wait.
  double after = Now();
  lastFrame_ = after - last_;
  last_ = after;
}

}  // namespace eng
