// The level checker (`marblefall check-levels`, a command of the app beside autoplay, whose
// headless play it drives): proves that every level holds at a player's speed. For each
// level it plays, headless and with real physics, every order of all its pins and every
// order of each smaller set of them (a player may leave a pin in), with several seeds and at
// the timings a player pulls: waiting for the balls to rest after each pull, and releases
// 0.25, 0.5, 1.0 and 2.2 s apart. It also looks at the level once on a 720x1280 screen. The
// runs are spread over worker processes (the engine is one per process). It prints one
// table, a column per timing, and fails a level unless
//   - some full order clears it, and every order that clears it clears in every run (every
//     seed and timing);
//   - every other full order fails in every run (no quick-pull shortcut, no luck), and from
//     level 3 on at least one does;
//   - no partial order clears it, unless the level's design lets those pins stay in;
//   - the hint marker's pin starts a clearing order;
//   - every bottle's target is 2 balls or more from what the bottle holds in every decided run
//     (a clear has 2 to spare in each bottle, a fail is 2 short);
//   - no piece sits under the camera's HUD band at 9:16, every knob is 60 px or more from
//     the sides and the grab zones of different pins are 48 px or more apart (720 wide);
//   - nothing hangs: every full order is decided, and every pin can be grabbed.
// An order that pulls a locked pin before its key pin (or without it) is one a player cannot
// play: it is skipped, neither played nor counted (not unreachable, not a fail).
//
// --level N also takes a level being made beyond the game's last (a template "Level N" that
// the game does not reach yet): the checker plays that template itself.
//
//   marblefall check-levels [--level N] [--seeds K] [--quick] [--jobs J] [--out FILE.md] [--verbose]
//
// --quick plays one seed at two timings (rest, 0.5 s): the form `make test` runs per level.
// --out writes the table with each level's idea and solution (docs/levels.md).
#pragma once
#include <string>
#include <vector>

#include "app/options.h"

namespace mf::tools {

// Skipped: the run pulled a locked pin before its key; it does not count.
enum class Outcome { Clear = 0, Fail = 1, Undecided = 2, Crashed = 3, Skipped = 4 };

// A way of pulling: `interval` seconds from one release to the next (< 0: wait for the
// balls to rest after each pull).
struct Timing {
  std::string name;  // "rest", "0.25s", ...
  float interval = -1.0f;
  // Autoplay's gap from a release to the next press: the drag itself takes part of the interval.
  float PullGap() const;
};
// The full check's timings, or the quick check's (rest and 0.5 s).
std::vector<Timing> CheckTimings(bool quick);

// One headless play of one level, or (layout) one look at it on a 720x1280 screen.
struct CheckRun {
  int level = 0;
  bool layout = false;
  std::vector<int> order;  // pins pulled, numbered from 1; empty = left alone
  unsigned seed = 1;
  int timing = 0;  // index into the check's timings
  float pullGap = -1.0f;
  int pinCount = 0;  // filled by the run
  Outcome outcome = Outcome::Crashed;
  float seconds = 0.0f;  // game time to the decision (or to the stop)
  int peakBalls = 0;
  int allBalls = 0;             // the level's ball total at the end
  std::vector<int> targets;     // each bottle's target (0 = fake)
  std::vector<int> bowlCounts;  // balls each bottle holds once the balls rest after the decision
  int unreachable = 0;          // bit n-1: pin n could not be grabbed by the pointer
  int hintPin = 0;                         // layout: the pin the hint marker points at (0 = none)
  std::vector<int> keys;                   // layout: pin n's key pin at n-1 (0 = not locked)
  std::vector<std::string> layoutFaults;  // layout: pieces under the HUD, knobs, grab zones
};

// What the level's designer says about it (Prefabs/Level/Design, written by scripts/gen_levels.py from scripts/levels).
struct LevelDesign {
  std::string idea;
  std::string solution;
  std::vector<int> mayStayIn;  // pins a clearing order may leave in (none unless designed so)
  // A level still of the old design, not yet reworked for a player's speed: the full check
  // holds it to every rule above (and fails it), the quick check only to the old ones (some
  // order clears every time, from level 3 on some order fails every time at one timing at
  // least, every pin matters and none may stay in, nothing hangs), so that `make test` names
  // the levels a change breaks while the rework goes on.
  bool legacy = false;
  std::string pieces;  // what it is built of, as a designer reads it ("2 pins, big ball, ...")
};
// The design of every level that has one (index = level number; absent ones are empty).
std::vector<LevelDesign> LoadDesigns(std::string& error);

// Whether a player can pull the pins in this order: every locked pin comes after its key
// (`keys` as in CheckRun; empty = no locks).
bool Playable(const std::vector<int>& order, const std::vector<int>& keys);
// Every run of the check of `level` with `pins` pins: all playable orders of every set of
// pins (the empty one once per seed), each seed, each timing.
std::vector<CheckRun> RunsFor(int level, int pins, const std::vector<unsigned>& seeds,
                              const std::vector<Timing>& timings, const std::vector<int>& keys = {});

// What the runs of one level show.
struct LevelVerdict {
  int level = 0;
  int pins = 0;
  std::vector<std::string> clears;     // orders that cleared in every run ("2-1-3")
  std::vector<std::string> fails;      // full orders that failed in every run
  std::vector<std::string> mixed;      // orders whose runs disagreed: "1-2 F~CC": per timing
                                       // C (cleared every seed), F (failed every seed), ~ (both)
  std::vector<std::string> undecided;  // full orders that a run left undecided
  std::vector<int> clearRuns, failRuns;  // full-order runs cleared and failed, per timing
  int runs = 0, orders = 0;
  int skipped = 0;  // runs that pulled a locked pin before its key (not counted)
  int worstMargin = 99;  // smallest bottle margin over the decided runs
  float slowest = 0.0f;  // slowest decision, game seconds
  int peakBalls = 0;
  int crashed = 0;
  int hintPin = 0;
  bool legacy = false;  // judged by the old rules only
  std::vector<std::string> problems;  // why the level fails the check (empty = passes)
};

// `strict` false: the old rules only (a legacy level in the quick check).
LevelVerdict Judge(int level, int pins, const std::vector<CheckRun>& runs, const std::vector<Timing>& timings,
                   const LevelDesign& design = {}, bool strict = true);
// The table: one row per level, a column per timing, then the totals.
std::string FormatTable(const std::vector<LevelVerdict>& verdicts, const std::vector<Timing>& timings);
// Plays the runs on `jobs` worker processes; fills in each run's outcome.
bool PlayRuns(std::vector<CheckRun>& runs, int jobs, std::string& error);
// The command: 0 when every level passes, 1 when one fails, 2 for bad flags.
int RunCheckLevels(const Options& options);

}  // namespace mf::tools
