// The level checker (`marblefall check-levels`, a command of the app beside autoplay, whose
// headless play it drives): proves that every level is decidable and is
// a puzzle. For each level it plays, headless and with real physics, every order of all its
// pins and every order of each smaller set of them (a player may leave a pin in), with
// several seeds and two timings: waiting for the balls to rest after each pull, and pulling
// back to back. The runs are spread over worker processes, one per core (the engine is one
// per process). It prints one table and fails when a level
//   - is left undecided once all its pins are out,
//   - has no order that clears it in every run (both timings, every seed),
//   - from level 3 on, has no order that fails it with every seed at one timing at least,
//   - has a pin the pointer cannot grab (something stands in front of it),
//   - has a pin whose pulling never changes the outcome, or a pin that can be left in on the
//     way to a clear (either way the pin does nothing for the puzzle).
//
//   marblefall check-levels [--level N] [--seeds K] [--jobs J] [--verbose]
#pragma once
#include <string>
#include <vector>

#include "app/options.h"

namespace mf::tools {

enum class Outcome { Clear = 0, Fail = 1, Undecided = 2, Crashed = 3 };

// One headless play of one level.
struct CheckRun {
  int level = 0;
  std::vector<int> order;  // pins pulled, numbered from 1; empty = left alone
  unsigned seed = 1;
  float pullGap = -1.0f;  // < 0: wait for the balls to rest after each pull
  int pinCount = 0;       // filled by the run
  Outcome outcome = Outcome::Crashed;
  float seconds = 0.0f;  // game time to the decision (or to the stop)
  int peakBalls = 0;
  int allBalls = 0;             // the level's ball total at the end
  std::vector<int> bowlCounts;  // balls counted into each bottle
  int unreachable = 0;          // bit n-1: pin n could not be grabbed by the pointer
};

// Every run of the check of `level` with `pins` pins: all orders of every set of pins
// (the empty one once per seed), each seed, both timings.
std::vector<CheckRun> RunsFor(int level, int pins, const std::vector<unsigned>& seeds);

// What the runs of one level show.
struct LevelVerdict {
  int level = 0;
  int pins = 0;
  std::vector<std::string> clears;     // orders that cleared in every run ("2-1-3")
  std::vector<std::string> fails;      // orders that failed in every run; "(r)"/"(b)": at that timing only
  std::vector<std::string> mixed;      // orders whose runs disagreed
  std::vector<std::string> undecided;  // orders with every pin out that a run left undecided
  std::vector<int> idlePins;           // pins whose pulling never changed the outcome
  std::vector<int> pinsLeftIn;         // pins that some clearing order leaves in
  float slowest = 0.0f;                // slowest decision, game seconds
  int peakBalls = 0;
  int crashed = 0;
  std::vector<std::string> problems;  // why the level fails the check (empty = passes)
};

LevelVerdict Judge(int level, int pins, const std::vector<CheckRun>& runs);
// The table: one row per level, then the totals.
std::string FormatTable(const std::vector<LevelVerdict>& verdicts);
// Plays the runs on `jobs` worker processes; fills in each run's outcome.
bool PlayRuns(std::vector<CheckRun>& runs, int jobs, std::string& error);
// The command: 0 when every level passes, 1 when one fails, 2 for bad flags.
int RunCheckLevels(const Options& options);

}  // namespace mf::tools
