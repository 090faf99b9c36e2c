// The real game in a real X11 window for the end-to-end tests: started on the test's X
// display (Xvfb in `make test`), played with real pointer and key events (xdotool) and
// watched through what it says (--signal, support/game_signals.h) and what it shows
// (--capture, support/captured_frame.h). Every step waits for the game to say it has taken
// it, never for a fixed time, so a loaded machine makes the test slower, not flaky.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "support/captured_frame.h"
#include "support/child_process.h"
#include "support/game_signals.h"
#include "support/shell.h"

namespace mf::test {

// Why an end-to-end test cannot run here, or "" when it can.
inline std::string NoRealWindows() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return "no X display (make test runs this under Xvfb)";
  if (!Tool("command -v xdotool")) return "xdotool is not installed (scripts/install-deps.sh installs it)";
  return "";
}

class RealGame {
 public:
  // Starts the game with `args` in a 720x1280 window, its signals, captures and output
  // ("NAME.log") in `dir`, and waits for its window to show.
  bool Start(const std::filesystem::path& dir, const std::string& name, std::vector<std::string> args) {
    Stop();
    const std::string signalFile = (dir / (name + ".signals")).string();
    log_ = (dir / (name + ".log")).string();
    prefix_ = (dir / (name + "-frame")).string();
    requests_ = 0;
    args.insert(args.end(), {"--window", "720x1280", "--signal", signalFile, "--capture", prefix_});
    // A loaded X server can refuse a new client for a moment; the game then says it has no
    // window and stops (it is told to want X11, not to fall back to drawing offscreen), and
    // is started again. Anything else that keeps the window away fails the test.
    std::string refused;
    for (int attempt = 1; attempt <= 3; ++attempt) {
      std::filesystem::remove(signalFile);
      if (!child_.Start(MF_BINARY, args, [&] {
            setenv("SDL_VIDEODRIVER", "x11", 1);  // a real X11 window or none
            if (FILE* f = std::freopen(log_.c_str(), "w", stdout)) dup2(fileno(f), 2);
          })) {
        ADD_FAILURE() << "the game could not be started";
        return false;
      }
      signals_ = GameSignals(signalFile, child_.pid());
      window_ = FindWindow();
      if (!window_.empty()) break;
      const std::string report = Report();
      if (ProcessRunning(child_.pid()) || report.find("cannot open a window") == std::string::npos) break;
      refused += "\nattempt " + std::to_string(attempt) + ": " + report;
      child_.Stop();
    }
    if (window_.empty()) ADD_FAILURE() << "the game window did not appear; " << Report() << refused;
    return !window_.empty();
  }

  GameSignals& signals() { return signals_; }
  pid_t pid() const { return child_.pid(); }

  // Waits for exactly `line` at or after `from` (a mark of signals()): the mark just after
  // it, or 0 and a failure that says what came instead.
  size_t Wait(const std::string& line, size_t from = 0) {
    if (const size_t after = signals_.Wait(line, from)) return after;
    ADD_FAILURE() << "the game never said \"" << line << "\"; " << Report();
    return 0;
  }

  // The frame on screen now (empty, and a failure, when none came).
  Picture Capture() { return Collect(AskFor(SIGUSR1)); }
  // Asks for the last frame drawn before the next screen opens (an end screen covering the
  // level, the shop, ...): its number for Collect, which waits for it.
  int AskForFrameBeforeNextScreen() { return AskFor(SIGUSR2); }
  Picture Collect(int n) {
    Picture pic = n > 0 ? ReadFrame(child_.pid(), prefix_, n) : Picture{};
    if (pic.w == 0) ADD_FAILURE() << "capture " << n << " did not come; " << Report();
    return pic;
  }

  // Presses at `from`, moves to `to` in steps and lets go, as a finger drags: each step
  // waits until the game has taken it, as a hand is slower than a frame.
  bool Drag(glm::vec2 from, glm::vec2 to) {
    size_t mark = signals_.Mark();
    if (!X("mousemove --window " + window_ + " " + At(from) + " mousedown 1") || !Took("down", from, mark)) return false;
    glm::ivec2 last(from);
    for (int i = 1; i <= 10; ++i) {
      const glm::vec2 p = from + (to - from) * (float(i) / 10.0f);
      if (glm::ivec2(p) == last) continue;
      last = glm::ivec2(p);
      mark = signals_.Mark();
      if (!X("mousemove --window " + window_ + " " + At(p)) || !Took("drag", p, mark)) return false;
    }
    mark = signals_.Mark();
    return X("mouseup 1") && Took("up", to, mark);
  }

  // A click (press and release) at a window point, taken by the game.
  bool Click(glm::vec2 at) {
    const size_t mark = signals_.Mark();
    return X("mousemove --window " + window_ + " " + At(at) + " click 1") && Took("up", at, mark);
  }

  // Clicks `at` once the button whose path ends with `pathEnd` takes presses and stands still;
  // a failure when it never does, or when `at` (measured from the templates) is not on it.
  bool ClickButton(const std::string& pathEnd, glm::vec2 at) {
    glm::ivec4 r;
    if (!signals_.WaitPressable(pathEnd, r)) {
      ADD_FAILURE() << "\"" << pathEnd << "\" never took presses; " << Report();
      return false;
    }
    if (at.x < r.x || at.y < r.y || at.x > r.x + r.z || at.y > r.y + r.w) {
      ADD_FAILURE() << "the point " << At(at) << " measured for \"" << pathEnd << "\" is not on it: the game has it at "
                    << r.x << "," << r.y << " size " << r.z << "x" << r.w;
      return false;
    }
    return Click(at);
  }

  // Types `text` into the window (the field with the focus takes it).
  bool Type(const std::string& text) {
    Tool("xdotool windowfocus --sync " + window_);  // without a window manager the pointer's window has it anyway
    return X("type --delay 20 " + text);
  }

  // Presses the named key (an X key name: BackSpace, Return) in the window.
  bool Key(const std::string& name) {
    Tool("xdotool windowfocus --sync " + window_);
    return X("key " + name);
  }
  // Closes the game as the window manager would; true when it exited cleanly.
  bool Close() {
    const int status = child_.Stop();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  void Stop() { child_.Stop(); }

  // The last signals and log lines, for failure messages.
  std::string Report() {
    std::string out = signals_.Tail() + "\n" + log_ + ", last lines:";
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) out += "\n  " + lines[i];
    return out;
  }

 private:
  // The game's window once it shows. xdotool's search gives up at once when a window goes
  // while it looks at it (the display's, or one the game's start-up opens and closes), so it
  // is asked again until it finds the window.
  std::string FindWindow() {
    const auto end = std::chrono::steady_clock::now() + kGameWait;
    for (;;) {
      const std::string id = Output("xdotool search --all --onlyvisible --pid " + std::to_string(child_.pid()) +
                                    " --name '^Marblefall$' 2>/dev/null | head -n 1");
      if (!id.empty() || std::chrono::steady_clock::now() >= end || !ProcessRunning(child_.pid())) return id;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  int AskFor(int signal) {
    const int n = ++requests_;
    if (AskForFrame(child_.pid(), n, signal)) return n;
    ADD_FAILURE() << "the game could not be asked for capture " << n;
    return 0;
  }
  static std::string At(glm::vec2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); }
  bool X(const std::string& command) {
    if (Tool("xdotool " + command)) return true;
    ADD_FAILURE() << "xdotool " << command << " failed";
    return false;
  }
  // Waits for the game to say it took the pointer `what` ("down", "drag", "up") at `p`.
  bool Took(const std::string& what, glm::vec2 p, size_t from) {
    const bool said = signals_.WaitFor(from, [&](const std::string& l) {
      std::istringstream in(l);
      std::string word, kind;
      int x = 0, y = 0;
      return in >> word >> kind >> x >> y && word == "pointer" && kind == what && std::abs(x - int(p.x)) <= 2 &&
             std::abs(y - int(p.y)) <= 2;
    }) != 0;
    if (!said) ADD_FAILURE() << "the game never took the pointer " << what << " at " << At(p) << "; " << Report();
    return said;
  }

  ChildProcess child_{kGameWait};  // stopped and reaped however the test ends (closing may be slow under load)
  GameSignals signals_;
  std::string window_, log_, prefix_;
  int requests_ = 0;
};

}  // namespace mf::test
