// Window: the desktop window (SDL2) with its OpenGL ES 3.0 context, the event pump, and the
// frame pacer.
//
// The window opens at the asked size (portrait 720x1280 by default), scaled down to fit the
// desktop when it is larger, and can be resized. Without a display (no X server) it falls
// back to SDL's "offscreen" driver, which still gives a GL context through EGL; screenshots
// ask for that driver directly and for the exact size. Pointer events (mouse and touch) are
// handed on in pixels of the drawable, origin at the bottom left.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace eng {

struct WindowSettings {
  int width = 720, height = 1280;
  std::string title = "Marblefall";
  bool fitToDesktop = true;      // shrink (keeping the shape) when the desktop is smaller
  bool preferOffscreen = false;  // use the offscreen driver unless SDL_VIDEODRIVER says otherwise

  // A window of exactly this size on the offscreen driver: screenshots, tools and GL tests.
  static WindowSettings Offscreen(int width = 720, int height = 1280) {
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.fitToDesktop = false;
    ws.preferOffscreen = true;
    return ws;
  }
};

class Window {
 public:
  Window();
  ~Window();

  // False, with one log line, when no window or no GL ES 3.0 context can be made.
  bool Open(const WindowSettings& settings);
  void Close();
  bool isOpen() const;

  // Handles the pending events; false once the window has been closed.
  bool PumpEvents();
  // Called for every pointer change: position in drawable pixels (origin bottom left), pressed.
  std::function<void(glm::vec2, bool)> onPointer;
  // Called for every turn of the mouse wheel: the mouse's position (as for the pointer) and
  // the notches to the right (x) and away from the player (y), as the system reports them.
  std::function<void(glm::vec2, glm::vec2)> onWheel;
  // Called when the app goes to the background or the window is minimised (true), and when
  // it comes back (false).
  std::function<void(bool)> onAppPause;
  // Typed text (UTF-8), and the editing keys: 0 Backspace, 1 Enter, 2 Escape.
  std::function<void(const std::string&)> onText;
  std::function<void(int)> onEditKey;
  // Starts or stops text input (SDL's; on phones it shows or hides the system keyboard).
  void SetTextInput(bool on);

  void DrawableSize(int& w, int& h) const;
  void Swap();
  // Whether the window was shown, uncovered or resized since the last call: its picture must
  // be put up again even when the frame has not changed.
  bool TakeExposed();
  // "x11", "wayland", "offscreen", ...
  std::string driver() const;
  // The display's refresh rate in Hz, or 0 when it does not say.
  int displayRefreshRate() const;
  // Asks for swaps that wait for the display; false when the driver cannot.
  bool SetVSync(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Holds each frame to a target rate by sleeping off the time left.
class FramePacer {
 public:
  FramePacer();
  // Sleeps until 1/fps seconds have passed since the last call (no wait when fps <= 0).
  void Wait(int fps);
  // Seconds since the previous Wait returned (the frame's real length).
  double lastFrameSeconds() const { return lastFrame_; }
  static double Now();  // seconds, monotonic

 private:
  double next_ = 0.0, last_ = 0.0, lastFrame_ = 0.0;
};

}  // namespace eng
