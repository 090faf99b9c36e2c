// Milestones of a run. The start-up benchmarks stop at one (--until): the first frame drawn
// with the start-up screen, and the first frame of level 1 the player can play. A windowed
// run with --signal FILE writes every milestone to FILE as it happens, one line each, so the
// end-to-end tests wait for what the game says instead of for the wall clock:
//   startup-drawn                the start-up screen is on screen
//   startup-bar-full             its bar's easing has reached full and the in-game scene may
//                                come in (said the moment it happens, within the frame)
//   level-playable N             level N is in play and a pin is in reach of the pointer
//   balls-at-rest N              level N's balls have come to rest: none added, no pin flying
//                                out, every ball slow, for half a second of game time (again
//                                after every pull, once things are quiet)
//   level-decided N clear|fail   the level's outcome (its end screen follows a second later)
//   screen NAME shown|closed     a screen of the popup layer ("Level Clear", "Store", ...)
//                                came in this frame, or went
//   pressable X Y W H PATH       an interface button a press reaches now, standing still on
//                                screen with its screen's entrance over: its rectangle in
//                                window pixels from the top left, and its object's path
//                                ("Canvas/.../Button (next)")
//   unpressable PATH             ... no longer
//   pointer down|drag|up X Y     the game took the pointer: pressed, moved while held, let go
//   text-input on|off            a text field took the typing, or gave it up
//   captured N                   the capture PREFIX-N.png is in place (written, then renamed)
#pragma once
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace mf {

class Level;

// True for a name --until knows.
bool IsMilestone(const std::string& name);
// Whether the frame just finished has reached the milestone.
bool MilestoneReached(const std::string& name);

// The --signal file: lines appended whole, from any thread.
class SignalFile {
 public:
  SignalFile() = default;
  SignalFile(const SignalFile&) = delete;
  SignalFile& operator=(const SignalFile&) = delete;
  ~SignalFile();
  // Creates (or empties) the file; false with `error` when it cannot be written.
  bool Open(const std::string& file, std::string& error);
  bool isOpen() const { return fd_ >= 0; }
  void Say(const std::string& line);

 private:
  std::mutex mutex_;
  int fd_ = -1;
};

// Watches the game after each frame and answers the milestone lines the frame brought.
class MilestoneWatch {
 public:
  std::vector<std::string> AfterFrame(float dt);

 private:
  void WatchLevel(float dt, std::vector<std::string>& lines);
  void WatchScreens(std::vector<std::string>& lines);
  void WatchButtons(std::vector<std::string>& lines);
  void WatchPointer(std::vector<std::string>& lines);

  bool startupDrawn_ = false;
  // The level in play, its number as the player's level was when it came, and what has been
  // said about it.
  eng::Ref<Level> level_;
  int levelNumber_ = 0;
  bool playableSaid_ = false, decidedSaid_ = false, restSaid_ = false;
  size_t ballCount_ = 0;
  float quietSeconds_ = 0.0f;
  int quietFrames_ = 0;
  std::set<std::string> screens_;  // the popup layer's screens shown
  // Buttons said pressable, by path, with the rectangle said; and last frame's rectangles of
  // the pressable ones (a button still sliding or growing in is not said yet).
  std::map<std::string, glm::ivec4> pressable_;
  std::map<std::string, glm::ivec4> lastRects_;
  glm::ivec2 pointerSaid_{-1};
};

}  // namespace mf
