// What the real game says it has done, for the end-to-end tests: the game runs with
// --signal FILE and writes a line there for each milestone (app/milestones.h lists them);
// the test waits for the line it needs, never for a fixed time. A wait ends early when the
// game has gone.
#pragma once
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

namespace mf::test {

// How long an end-to-end test waits for the game to reach a state: generous, since CI runs
// on a loaded two-core machine and the sanitizer builds run the game several times slower.
constexpr std::chrono::seconds kGameWait{120};

// Whether the process is still running (not gone, not a zombie waiting to be reaped).
inline bool ProcessRunning(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');  // the state follows the command name in parentheses
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

class GameSignals {
 public:
  GameSignals() = default;
  GameSignals(std::string file, pid_t game) : file_(std::move(file)), game_(game) {}

  // Every whole line the game has written so far.
  const std::vector<std::string>& Lines() {
    Read();
    return lines_;
  }
  // How many lines there are now: a wait from this mark sees only what comes after it.
  size_t Mark() { return Lines().size(); }

  // Waits for a line at or after `from` for which `match` holds; the mark just after that
  // line, or 0 when the time is up or the game has gone.
  size_t WaitFor(size_t from, const std::function<bool(const std::string&)>& match,
                 std::chrono::seconds limit = kGameWait) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      Read();
      for (size_t i = from; i < lines_.size(); ++i)
        if (match(lines_[i])) return i + 1;
      from = std::max(from, lines_.size());
      if (std::chrono::steady_clock::now() >= end || !ProcessRunning(game_)) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Waits for exactly `line` at or after `from`: the mark just after it, or 0.
  size_t Wait(const std::string& line, size_t from = 0) {
    return WaitFor(from, [&](const std::string& l) { return l == line; });
  }

  // Waits until a button whose path ends with `pathEnd` takes presses, standing still; its
  // rectangle in window pixels (x, y of the top left, w, h). False when it never did.
  bool WaitPressable(const std::string& pathEnd, glm::ivec4& rect) {
    const auto end = std::chrono::steady_clock::now() + kGameWait;
    for (;;) {
      Read();
      // The last word about any such button decides.
      for (size_t i = lines_.size(); i-- > 0;) {
        const std::string& l = lines_[i];
        if (!EndsWith(l, "/" + pathEnd)) continue;
        if (l.rfind("unpressable ", 0) == 0) break;
        std::istringstream in(l);
        std::string word;
        if (in >> word >> rect.x >> rect.y >> rect.z >> rect.w && word == "pressable") return true;
      }
      if (std::chrono::steady_clock::now() >= end || !ProcessRunning(game_)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // The last lines, for a failure message.
  std::string Tail(size_t n = 12) {
    Read();
    std::string out = file_ + (ProcessRunning(game_) ? "" : " (the game has gone)") + ", last lines:";
    for (size_t i = lines_.size() > n ? lines_.size() - n : 0; i < lines_.size(); ++i) out += "\n  " + lines_[i];
    return out;
  }

 private:
  static bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  }
  // Takes in the whole lines added since the last read; a line still being written waits.
  void Read() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    in.seekg(std::streamoff(consumed_));
    std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    for (size_t nl; (nl = more.find('\n', start)) != std::string::npos; start = nl + 1)
      lines_.push_back(more.substr(start, nl - start));
    consumed_ += start;
  }

  std::string file_;
  pid_t game_ = -1;
  size_t consumed_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace mf::test
