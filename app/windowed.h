// The windowed runs of the game: playing in a window, and rendering a screenshot.
#pragma once
#include <functional>

#include "app/options.h"

namespace mf {

// Opens the window (--window WxH, scaled to fit the desktop), loads the scene and runs the
// frame loop at the target frame rate until the window is closed or --frames are done.
// --stats shows frame time, draw calls, balls and physics time on screen and logs them
// once a second. Returns the process exit code.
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
