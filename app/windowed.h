// The windowed runs of the game: playing in a window, and rendering a screenshot.
#pragma once
#include <functional>
#include <memory>

#include "app/options.h"

namespace eng {
class Window;
}

namespace mf {

// The game in a window, one frame at a time: the body both frame loops share (the desktop
// loop below, which paces the frames itself, and the browser's, which the page paces).
class WindowedGame {
 public:
  explicit WindowedGame(const Options& o);
  ~WindowedGame();
  // Opens the window (--window WxH, scaled to fit the desktop), the GL renderer and the
  // audio device, and loads the scene. False, logged, when any of them fails.
  bool Open();
  // One frame of `dt` seconds of game time: events, the game step, the draw, the swap.
  // `lastFrameSeconds` is the real length of the frame before (for --stats). False once
  // the window has been closed, a --until milestone is reached or a scene failed to load.
  bool Frame(float dt, double lastFrameSeconds);
  eng::Window& window();

 private:
  struct Parts;
  const Options o_;
  std::unique_ptr<Parts> p_;
  bool opened_ = false;
};

// Opens the game (see WindowedGame::Open) and runs the frame loop at the target frame rate
// until the window is closed or --frames are done. In the browser the page's animation
// frames run the loop instead (app/browser_loop.h) and this does not return. --stats shows frame time, draw calls,
// balls and physics time on screen and logs them once a second. Returns the process exit code.
int RunWindowed(const Options& o);

// Loads the scene, runs --frames fixed 1/60 s frames (60 when not given), renders what the
// main camera then sees at exactly --window WxH and writes it to --out as a PNG. Uses SDL's
// offscreen driver unless SDL_VIDEODRIVER names another. `beforeFrame`, when given, runs
// before each frame with its number (scripted input for level screenshots).
int RunScreenshot(const Options& o, const std::function<void(long long frame)>& beforeFrame = {});

// The same picture after `play` has brought the game to the moment wanted (it loads the
// scene and runs frames itself; false when the game could not be played).
int RunScreenshotAfter(const Options& o, const std::function<bool()>& play);

}  // namespace mf
