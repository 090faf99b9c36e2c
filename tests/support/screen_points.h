// Where things are in the real game's 720x1280 window, measured headless from the same
// templates, layout and cameras: the end-to-end tests click and drag at these points, never
// at fixed pixels, so a moved button or pin moves the test with it.
#pragma once
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace eng {
class GameObject;
}

namespace mf::test {

struct Drag {
  glm::vec2 from, to;  // window pixels, origin top left
};

// Screen pixels (origin bottom left) and world points to window pixels (origin top left).
glm::vec2 ToWindow(glm::vec2 screenFromBottom);
glm::vec2 ToWindow(const glm::vec3& world);

// The in-game scene, headless, at level `level` of a fresh player store in `dir`, with the
// game's own screens (and the testers' panel when `cheats`), after two seconds of play; gone
// again, store and folder too, with this object.
class HeadlessLevel {
 public:
  HeadlessLevel(const std::filesystem::path& dir, int level, bool cheats = false);
  ~HeadlessLevel();
  HeadlessLevel(const HeadlessLevel&) = delete;
  HeadlessLevel& operator=(const HeadlessLevel&) = delete;
  bool loaded() const { return loaded_; }
  // Runs `n` fixed 1/60 s frames.
  static void Frames(int n);

 private:
  std::filesystem::path dir_;
  bool cheats_ = false, loaded_ = false;
};

// Pin `n` (from 1, in hierarchy order) of the level in play: where a player grabs it and a
// drag that pulls it out (4 world units along its pull). A failure when there is none.
Drag PinDrag(int n);

// A point of the level's plain backdrop, clear of every piece and of the HUD: halfway between
// the window's left edge and the level's left wall, halfway down the band the camera frames
// the level in. Popups' full-screen backdrops cover it. A failure when no level is in play.
glm::vec2 BackdropProbe();

// The centre of the interface element at `path` under `root` (made active to be measured);
// `face`, when given, gets a point of its plain face under the label (18% up from its
// bottom). A failure when it is not there.
glm::vec2 ButtonCentre(eng::GameObject* root, const std::string& path, glm::vec2* face = nullptr);

}  // namespace mf::test
