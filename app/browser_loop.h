// The browser's frame loop: the page's animation frames run WindowedGame::Frame, the same
// body as the desktop loop. Only the WebAssembly build has it.
//
// The page talks to the game through a few exported functions (see browser_loop.cpp):
// page hide and show become app pause and resume, and small read-only queries let the page
// and the browser test see the game's state and where a pin is on the canvas.
#pragma once
#include <memory>

#include "app/windowed.h"

namespace mf {

#if defined(__EMSCRIPTEN__)
// Hands the open game to the page's main loop; never returns.
[[noreturn]] void RunBrowserLoop(std::unique_ptr<WindowedGame> game);
#endif

}  // namespace mf
