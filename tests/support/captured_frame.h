// Frames of the real game's window, for the end-to-end tests: the game runs with --capture
// PREFIX and writes one when sent SIGUSR1, and the test reads its pixels back.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl_image.h"
#include "support/game_signals.h"

namespace mf::test {

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // The colour at a window pixel, y from the top (points outside take the nearest edge).
  glm::ivec3 At(int x, int y) const {
    x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
    const uint8_t* q = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {q[0], q[1], q[2]};
  }
  glm::ivec3 At(glm::vec2 p) const { return At(int(p.x), int(p.y)); }
};

// Asks the game for a frame named by the test's own number `n` (the request carries it):
// SIGUSR1 for the next frame drawn, SIGUSR2 for the last frame before the next screen opens.
inline bool AskForFrame(pid_t game, int n, int signal = SIGUSR1) {
  sigval number{};
  number.sival_int = n;
  return sigqueue(game, signal, number) == 0;
}

// Reads frame `n` once PREFIX-n.png is there: the game writes it under another name and then
// renames it, so a file that exists is whole. Empty when none came in time or the game has gone.
inline Picture ReadFrame(pid_t game, const std::string& prefix, int n) {
  Picture pic;
  const std::string file = prefix + "-" + std::to_string(n) + ".png";
  const auto end = std::chrono::steady_clock::now() + kGameWait;
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() >= end || !ProcessRunning(game)) return pic;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!eng::DecodeImage(file, pic.w, pic.h, pic.rgba)) pic = Picture{};
  return pic;
}

// The next frame drawn.
inline Picture CaptureFrame(pid_t game, const std::string& prefix, int n) {
  return AskForFrame(game, n) ? ReadFrame(game, prefix, n) : Picture{};
}

}  // namespace mf::test
