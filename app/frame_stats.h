// Frame statistics for --stats: the game thread's CPU time per frame (its own thread clock,
// so time spent waiting for the display or the pacer does not count), reported once a second
// as p50 / p99 / max beside the frame time, draw calls, balls and physics, and once more for
// the whole run when it ends. The first frame drawn and the first frame of the game are each
// announced with one line, which the start-up benchmark waits for. On screen the figures sit
// below the HUD, clear of its buttons.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace mf {

// CPU time this thread has used, in milliseconds.
double ThreadCpuMs();

class FrameStats {
 public:
  explicit FrameStats(bool on) : on_(on) {}

  // After the first frame is on screen (windowed: the start-up screen; headless: the first
  // frame run), and after the first frame of the game's scene.
  void FirstFrameDrawn();
  void FirstGameFrameDrawn();
  // One frame: its length (start to start), the game thread's CPU for it and what it drew
  // (all draw calls, of which the user interface's).
  void Add(double frameSeconds, double cpuMs, int drawCalls, int uiDrawCalls, int balls, double physicsMs);
  // Whether the window drew the frame or kept the last picture (windowed, before Add).
  void CountDraw(bool drawn) { (drawn ? drawn_ : skipped_) += 1; }
  // The whole run's CPU per frame; nothing when off or no frame ran.
  void Finish();

  struct Spread {
    double p50 = 0, p99 = 0, max = 0;
  };
  static Spread SpreadOf(std::vector<double> ms);
  // Where the on-screen figures start (their top-left corner, pixels from the bottom left):
  // below the HUD at the left edge of the play field's band; negative without a camera.
  static glm::vec2 OverlayCorner();

 private:
  bool on_;
  bool announced_ = false, announcedGame_ = false;
  double frameSum_ = 0.0, physicsSum_ = 0.0;
  int drawCalls_ = 0, uiDrawCalls_ = 0, balls_ = 0;
  int drawn_ = 0, skipped_ = 0;  // frames drawn and kept this second (windowed)
  std::vector<double> window_, all_;  // CPU ms per frame: this second's, the run's
};

}  // namespace mf
