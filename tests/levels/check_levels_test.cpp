// The level checker: its verdicts on made-up runs (a table of the faults it must catch) and
// the runs it plans. The real check of every level in its quick form is a CTest case per
// level ("LevelCheck.Level7", cmake/test_timeouts.cmake); the full check with four seeds and
// five timings is `make check-levels`. The checker's quick form run on a fixture level with
// a quick-pull shortcut is in check_levels_fixture_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/level_check.h"

namespace mf::test {
namespace {

using tools::CheckRun;
using tools::Outcome;
using Order = std::vector<int>;

const std::vector<tools::Timing> kFull = tools::CheckTimings(false);

// Runs of a level with `pins` pins in which `outcome(order, timing, seed)` decides each run;
// one bottle, target 10, that holds 14 in a clear and 4 in a fail unless `held` says otherwise.
template <class F>
std::vector<CheckRun> Runs(int level, int pins, F outcome, std::function<int(const CheckRun&)> held = {}) {
  std::vector<CheckRun> runs = tools::RunsFor(level, pins, {1, 2}, kFull);
  for (CheckRun& r : runs) {
    r.outcome = outcome(r.order, r.timing, r.seed);
    r.seconds = 5.0f + static_cast<float>(r.order.size());
    r.peakBalls = 20;
    r.targets = {10};
    r.bowlCounts = {held ? held(r) : r.outcome == Outcome::Clear ? 14 : 4};
  }
  CheckRun look;
  look.level = level;
  look.layout = true;
  look.outcome = Outcome::Undecided;
  look.pinCount = pins;
  look.hintPin = 2;
  runs.push_back(look);
  return runs;
}

bool Has(const std::vector<std::string>& v, const std::string& part) {
  for (const auto& s : v)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

bool Starts(const Order& o, int p) { return !o.empty() && o.front() == p; }

// Pin 2 (a ramp) first clears, pin 1 (the gate) first fails; a lone pin decides nothing.
Outcome RampFirst(const Order& o, int, unsigned) {
  if (o.size() < 2) return Starts(o, 1) ? Outcome::Fail : Outcome::Undecided;
  return Starts(o, 2) ? Outcome::Clear : Outcome::Fail;
}

TEST(LevelCheckTest, PlansEveryOrderOfEverySetOfPinsAtEveryTiming) {
  // 3 pins: 3 single pins (rest and one quick timing: a lone pin keeps no interval), 6 pairs
  // and 6 full orders at five timings, and the level left alone; per seed.
  EXPECT_EQ(tools::RunsFor(5, 3, {1, 2, 3}, kFull).size(), 3u * (3 * 2 + 12 * 5 + 1));
  EXPECT_EQ(tools::RunsFor(1, 1, {7}, kFull).size(), 3u);
  EXPECT_EQ(tools::RunsFor(5, 2, {1}, tools::CheckTimings(true)).size(), 2u * 2 + 2 * 2 + 1);
}

// Pin 2 locked with pin 1 as its key, pin 3 with pin 2: a player pulls a locked pin only
// after its key, so no other order is planned.
TEST(LevelCheckTest, OrdersThatPullALockedPinBeforeItsKeyAreNotPlanned) {
  const std::vector<int> keys = {0, 1, 2};
  struct Case {
    Order order;
    bool playable;
  };
  const Case cases[] = {{{1}, true},         {{1, 2}, true},  {{1, 2, 3}, true}, {{2}, false},
                        {{2, 1}, false},     {{1, 3}, false}, {{1, 3, 2}, false}, {{3, 2, 1}, false},
                        {{3}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.order));
    EXPECT_EQ(tools::Playable(c.order, keys), c.playable);
    EXPECT_TRUE(tools::Playable(c.order, {})) << "without locks every order is playable";
  }
  // Playable: 1, 1-2 and 1-2-3, at five timings but the lone pin at two, and the level left alone.
  const std::vector<CheckRun> runs = tools::RunsFor(5, 3, {1}, kFull, keys);
  EXPECT_EQ(runs.size(), 2u + 5 + 5 + 1);
  for (const CheckRun& r : runs) EXPECT_TRUE(tools::Playable(r.order, keys)) << ::testing::PrintToString(r.order);
}

// A run that reports a refused pull (an order the plan did not foresee as locked) is left
// out of the verdict: it is neither a fail nor an unreachable pin.
TEST(LevelCheckTest, SkippedRunsCountForNothing) {
  std::vector<CheckRun> runs = Runs(7, 2, RampFirst);
  const tools::LevelVerdict plain = tools::Judge(7, 2, runs, kFull);
  int skipped = 0;
  for (CheckRun& r : runs)
    if (!r.layout && r.order == Order{1, 2} && r.seed == 2) {
      r.outcome = Outcome::Skipped;
      r.bowlCounts = {0};
      r.unreachable = 1;
      ++skipped;
    }
  ASSERT_GT(skipped, 0);
  const tools::LevelVerdict v = tools::Judge(7, 2, runs, kFull);
  EXPECT_TRUE(v.problems.empty()) << v.problems.front();
  EXPECT_EQ(v.skipped, skipped);
  EXPECT_EQ(v.runs, plain.runs - skipped);
  EXPECT_EQ(v.fails, plain.fails);
  EXPECT_EQ(v.worstMargin, plain.worstMargin);
  EXPECT_NE(tools::FormatTable({v}, kFull).find("orders that pull a locked pin before its key are skipped"),
            std::string::npos);
}

TEST(LevelCheckTest, TimingsAreReleaseIntervalsThatTheDragIsPartOf) {
  ASSERT_EQ(kFull.size(), 5u);
  EXPECT_LT(kFull[0].PullGap(), 0.0f);  // rest
  for (size_t t = 1; t < kFull.size(); ++t) {
    EXPECT_GT(kFull[t].PullGap(), 0.0f) << kFull[t].name;
    EXPECT_LT(kFull[t].PullGap(), kFull[t].interval) << kFull[t].name;
  }
  const std::vector<tools::Timing> quick = tools::CheckTimings(true);
  ASSERT_EQ(quick.size(), 2u);
  EXPECT_EQ(quick[0].name, "rest");
  EXPECT_EQ(quick[1].name, "0.5s");
}

TEST(LevelCheckTest, CatchesEveryKindOfFaultyLevel) {
  struct Case {
    const char* what;
    int level;
    int pins;
    std::function<Outcome(const Order&, int, unsigned)> play;
    const char* problem;  // "" = the level passes
    std::function<int(const CheckRun&)> held = {};
    tools::LevelDesign design = {};
  };
  const std::vector<Case> cases = {
      {"ramp first clears, gate first fails", 5, 2, RampFirst, ""},
      {"the gate first clears when pulled quickly: a quick-pull shortcut", 5, 2,
       [](const Order& o, int timing, unsigned s) {
         return o == Order{1, 2} && timing == 2 ? Outcome::Clear : RampFirst(o, timing, s);
       },
       "order 1-2 FFCFF is decided by timing"},
      {"the gate first clears with one seed", 5, 2,
       [](const Order& o, int timing, unsigned s) {
         return o == Order{1, 2} && s == 2 ? Outcome::Clear : RampFirst(o, timing, s);
       },
       "order 1-2 ~~~~~ is decided by timing or luck"},
      {"a ball is left uncounted with every pin out", 5, 2,
       [](const Order& o, int timing, unsigned s) {
         return o == Order{1, 2} && timing == 1 ? Outcome::Undecided : RampFirst(o, timing, s);
       },
       "undecided with every pin out"},
      {"nothing clears it every time", 5, 2,
       [](const Order& o, int timing, unsigned) {
         return o.size() < 2 ? Outcome::Undecided : timing == 0 ? Outcome::Clear : Outcome::Fail;
       },
       "no order clears it every time"},
      {"nothing fails it", 4, 2,
       [](const Order& o, int, unsigned) { return o.size() < 2 ? Outcome::Undecided : Outcome::Clear; },
       "no order fails it every time"},
      {"the first two levels need not fail", 2, 2,
       [](const Order& o, int, unsigned) { return o.size() < 2 ? Outcome::Undecided : Outcome::Clear; }, ""},
      {"it clears with pin 1 left in", 6, 2,
       [](const Order& o, int, unsigned) {
         return Starts(o, 2) ? Outcome::Clear : o.size() < 2 ? Outcome::Undecided : Outcome::Fail;
       },
       "partial order 2 CC... clears it"},
      {"leaving pin 1 in is the design", 6, 2,
       [](const Order& o, int, unsigned) {
         return Starts(o, 2) ? Outcome::Clear : o.size() < 2 ? Outcome::Undecided : Outcome::Fail;
       },
       "", {}, tools::LevelDesign{"", "", {1}, false, ""}},
      {"a clear with one ball to spare", 5, 2, RampFirst, "bottle 1 is 1 ball(s) from its target (Clear 2-1",
       [](const CheckRun& r) { return r.outcome == Outcome::Clear ? (r.seed == 2 ? 11 : 14) : 4; }},
      {"a fail one ball short", 5, 2, RampFirst, "bottle 1 is 1 ball(s) from its target (Fail 1",
       [](const CheckRun& r) { return r.outcome == Outcome::Clear ? 14 : 9; }},
      {"the hint points at the gate", 5, 2,
       [](const Order& o, int timing, unsigned s) {
         return o.size() < 2 ? Outcome::Undecided : RampFirst(Order{o[1], o[0]}, timing, s);
       },
       "the hint's pin 2 starts no clearing order"},
      {"a run crashed", 5, 2,
       [](const Order& o, int timing, unsigned s) {
         return o == Order{2, 1} && timing == 3 ? Outcome::Crashed : RampFirst(o, timing, s);
       },
       "runs did not finish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tools::LevelVerdict v = tools::Judge(c.level, c.pins, Runs(c.level, c.pins, c.play, c.held), kFull, c.design);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(v.problems.empty()) << v.problems.front();
    } else {
      EXPECT_TRUE(Has(v.problems, c.problem)) << (v.problems.empty() ? "passes" : v.problems.front());
    }
  }
}

TEST(LevelCheckTest, LayoutFaultsFailTheLevel) {
  std::vector<CheckRun> runs = Runs(5, 2, RampFirst);
  runs.back().layoutFaults = {"pins 1 and 2 are 22 px apart"};
  tools::LevelVerdict v = tools::Judge(5, 2, runs, kFull);
  EXPECT_TRUE(Has(v.problems, "pins 1 and 2 are 22 px apart"));
}

TEST(LevelCheckTest, TheTableHasAColumnPerTimingAndTheTotals) {
  tools::LevelVerdict v = tools::Judge(7, 2, Runs(7, 2, RampFirst), kFull);
  EXPECT_TRUE(v.problems.empty()) << v.problems.front();
  EXPECT_EQ(v.clears, std::vector<std::string>{"2-1"});
  EXPECT_EQ(v.fails, std::vector<std::string>{"1-2"});
  EXPECT_FLOAT_EQ(v.slowest, 7.0f);
  EXPECT_EQ(v.peakBalls, 20);
  EXPECT_EQ(v.worstMargin, 4);
  std::string table = tools::FormatTable({v}, kFull);
  EXPECT_NE(table.find("rest c/f"), std::string::npos) << table;
  EXPECT_NE(table.find("2.2s c/f"), std::string::npos) << table;
  // Two seeds: 2 clearing and 2 failing runs of the full orders at each timing.
  EXPECT_NE(table.find("    7    2    7.0s    20      4       2/2       2/2       2/2       2/2       2/2  2-1 | 1-2 | - | ok"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("totals: "), std::string::npos) << table;
  EXPECT_NE(table.find("rest 2/2"), std::string::npos) << table;
  EXPECT_NE(table.find("1 of 1 levels pass"), std::string::npos) << table;
}

}  // namespace
}  // namespace mf::test
