/*
 * Collects a CPU sample per frame and reports once a full second of frame time has built up, to
 * the log and to the on-screen overlay. Add feeds two lists: a short one that is emptied after
 * each report and a long one that Finish sums up for the run. CountDraw has to come before Add for
 * the same frame, because the report prints those counts and then zeroes them.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace mf {

glm::vec2 FrameStats::OverlayCorner() {
  // The main camera keeps its composed view clear of the HUD (its fit insets): the figures go
  // just below that band, at the left, never over a HUD button.
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return glm::vec2(-1.0f);
  const glm::vec4 free = cam->fitRect();
  // The rectangle is read as x, y, width, height, so y + height is the band's top edge; y grows
  // upwards, and the 6 px are taken off to start just under it.
  return {10.0f + free.x, free.y + free.w - 6.0f};
}

double ThreadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

FrameStats::Spread FrameStats::SpreadOf(std::vector<double> ms) {
  Spread s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  // Nearest rank: the smallest value with at least p% of the frames at or below it.
  auto rank = [&](double p) { return ms[std::clamp<size_t>(size_t(std::ceil(p * ms.size())), 1, ms.size()) - 1]; };
  // With 60 samples p50 takes rank ceil(30) = 30, index 29, while p99 takes rank ceil(59.4) = 60,
  // which is the maximum.
  s.p50 = rank(0.50);
  s.p99 = rank(0.99);
  s.max = ms.back();
  return s;
}

void FrameStats::FirstFrameDrawn() {
  if (!on_ || announced_) return;
  announced_ = true;
  eng::log::Info("stats: first frame drawn");
}

void FrameStats::FirstGameFrameDrawn() {
  // Keeps the two log lines in order even when nothing was announced before the game's scene.
  FirstFrameDrawn();
  if (!on_ || announcedGame_) return;
  announcedGame_ = true;
  eng::log::Info("stats: first game frame drawn");
}

void FrameStats::Add(double frameSeconds, double cpuMs, int drawCalls, int uiDrawCalls, int balls, double physicsMs) {
  if (!on_) return;
  window_.push_back(cpuMs);
  all_.push_back(cpuMs);
  frameSum_ += frameSeconds;
  physicsSum_ += physicsMs;
  drawCalls_ = drawCalls;
  uiDrawCalls_ = uiDrawCalls;
  balls_ = balls;
  if (frameSum_ < 1.0) return;
  const double frames = double(window_.size());
  const Spread cpu = SpreadOf(window_);
  char line[200];
  std::snprintf(
      line, sizeof line,
      "frame %.1f ms  cpu p50 %.2f p99 %.2f max %.2f ms  draw calls %d (interface %d)  balls %d  physics %.2f ms",
      1000.0 * frameSum_ / frames, cpu.p50, cpu.p99, cpu.max, drawCalls_, uiDrawCalls_, balls_, physicsSum_ / frames);
  std::string said(line);
  // Without any CountDraw call both counts stay 0 and the line omits them.
  if (drawn_ + skipped_ > 0) said += eng::Format("  frames drawn {0} skipped {1}", drawn_, skipped_);
  eng::log::Info("stats: {0}", said);
  char overlay[200];
  std::snprintf(overlay, sizeof overlay,
                "frame %.1f ms\ncpu p50 %.2f p99 %.2f max %.2f\ndraw calls %d (ui %d)  balls %d\nphysics %.2f ms",
                1000.0 * frameSum_ / frames, cpu.p50, cpu.p99, cpu.max, drawCalls_, uiDrawCalls_, balls_,
                physicsSum_ / frames);
  eng::RenderSystem::SetOverlayText(overlay, OverlayCorner());
  window_.clear();
  frameSum_ = physicsSum_ = 0.0;
  drawn_ = skipped_ = 0;
}

void FrameStats::Finish() {
  if (!on_ || all_.empty()) return;
  const Spread cpu = SpreadOf(all_);
  char line[160];
  std::snprintf(line, sizeof line, "%zu frames, cpu per frame p50 %.2f p99 %.2f max %.2f ms", all_.size(), cpu.p50,
                cpu.p99, cpu.max);
  eng::log::Info("stats: {0}", std::string(line));
}

}  // namespace mf
