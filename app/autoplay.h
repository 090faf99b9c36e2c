// Autoplay: plays one level of the real game headless, the way a player would. It opens the
// in-game scene with the stored level set to N, waits for the balls to come out and settle,
// then pulls the listed pins (numbered from 1 in hierarchy order) one after another with
// scripted pointer drags along each pin's pull direction through the engine's input path,
// waiting each time for the pin to fly out and the balls to settle, and runs until the
// level is decided or the game-time limit passes.
//
// A locked pin dragged before its key pin is out does not slide: that pull is refused (the
// run goes on with the next pin) and the pin is listed in the result.
//
// With --pull-gap S the next pin is pulled S seconds after the last one was let go (0 =
// back to back), without waiting for the fly-out or the balls.
//
//   marblefall autoplay --level 3 --pulls 2,1 [--pull-gap S] [--then next,...] [--seed S] [--data-dir D]
//   level 3 template 3: Clear after 14.20 s, balls 28/30, bowls filled 1/1
// With --then, the buttons of the screens that follow are pressed too (autoplay_then.h) and
// the line ends with the stored level, coins, gifts collected and the chosen ball and stick
// skins: "...; next: level 4, gold 12, gifts 0, ball 0, stick 0".
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/options.h"

namespace mf {

struct AutoplayRequest {
  int level = 1;
  std::vector<int> pulls;       // pin numbers from 1, in pulling order
  float timeLimit = 60.0f;      // game seconds from the level's start
  float pullGap = -1.0f;        // seconds from one release to the next press; < 0 = when the balls rest
  float stopWhenStill = -1.0f;  // > 0: after the last pull, stop undecided once no ball has
                                // moved for this long (the pins left in hold the rest back)
};

struct AutoplayResult {
  bool ran = false;         // false: the level could not be played (see error)
  bool badRequest = false;  // the request names a pin the level does not have
  std::string error;
  int level = 0;
  int templateNumber = 0;
  std::string outcome;   // "Clear", "Fail" or "Undecided"
  float seconds = 0.0f;  // game time from the level's start to the decision or the stop
  float ballsMoved = 0.0f;
  int allBallCnt = 0;
  int filledBowls = 0;  // bowls of the level counted as filled (fake ones included)
  int bowlCount = 0;
  int pinCount = 0;
  double worstFrameMs = 0.0;  // the longest frame (wall time), and its number from the start
  int worstFrame = -1;
  double worstFrameCpuMs = 0.0;      // the most CPU time the game thread spent in one frame
  std::vector<double> frameCpuMs;    // the game thread's CPU time of every frame, in order
  int peakBalls = 0;                 // most balls in play at once
  std::vector<int> bowlCounts;       // balls counted into each bowl, in the level's bowl order
  std::vector<int> unreachablePins;  // pins the pointer could not grab (something in front)
  std::vector<int> refusedPins;      // locked pins dragged while their key was still in
};

class Level;
class Pin;

// Balls slower than this (units a second) count as resting.
constexpr float kQuietSpeed = 0.25f;
// The speed of the fastest ball in the level (0 when it has none).
float FastestBall(Level& level);

// How long autoplay's drag of one pin takes, press to release (game seconds).
float PullDragSeconds();

// Where a player grabs `pin` (a point of it that a ray from the main camera reaches without
// anything in front) and the world direction to drag it out. False when nothing reaches it.
bool PinPullPath(Pin& pin, glm::vec3& grab, glm::vec3& pullDirection);

// Plays the request in the running engine. The player store must be open; the engine
// should be fresh (the scene replaces whatever is loaded). Runs on fixed 1/60 s frames.
AutoplayResult PlayLevel(const AutoplayRequest& request);
// The one line the command prints.
std::string AutoplayLine(const AutoplayResult& result);
// The command: 0 when the level ran (whatever the outcome), 2 for bad flags, 1 when the
// game could not be started.
int RunAutoplay(const Options& options);

}  // namespace mf
