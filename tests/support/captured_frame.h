// Frames of the real game's window, for the end-to-end tests: the game writes one when sent
// SIGUSR1 (it runs with --capture PREFIX), and the test reads its pixels back.
#pragma once
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl_image.h"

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

// Asks the game for a frame and reads it from `file` once written (empty when none came).
inline Picture CaptureFrame(pid_t game, const std::string& file) {
  using namespace std::chrono_literals;
  Picture pic;
  kill(game, SIGUSR1);
  for (int i = 0; i < 100 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(100ms);
  std::this_thread::sleep_for(200ms);  // let the writer finish the file
  if (!eng::DecodeImage(file, pic.w, pic.h, pic.rgba)) pic = Picture{};
  return pic;
}

}  // namespace mf::test
