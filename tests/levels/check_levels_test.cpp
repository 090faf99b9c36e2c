// The level checker: its verdicts on made-up runs (a table of the faults it must catch) and
// the runs it plans. The real check of every level with one seed is a CTest case per level
// ("LevelCheck.Level7", cmake/test_timeouts.cmake); the full check with three seeds is
// `marblefall check-levels`.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/level_check.h"

namespace mf::test {
namespace {

using tools::CheckRun;
using tools::Outcome;

// Runs of a level with `pins` pins in which `outcome(order, gap)` decides each run.
template <class F>
std::vector<CheckRun> Runs(int level, int pins, F outcome) {
  std::vector<CheckRun> runs = tools::RunsFor(level, pins, {1, 2});
  for (CheckRun& r : runs) {
    r.outcome = outcome(r.order, r.pullGap);
    r.seconds = 5.0f + static_cast<float>(r.order.size());
    r.peakBalls = 20;
  }
  return runs;
}

bool Has(const std::vector<std::string>& v, const std::string& part) {
  for (const auto& s : v)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

TEST(LevelCheckTest, PlansEveryOrderOfEverySetOfPinsWithBothTimings) {
  // 3 pins: 3 + 6 + 6 orders, each at two timings, and the level left alone; per seed.
  EXPECT_EQ(tools::RunsFor(5, 3, {1, 2, 3}).size(), 3u * (15 * 2 + 1));
  EXPECT_EQ(tools::RunsFor(5, 4, {1}).size(), 64u * 2 + 1);
  EXPECT_EQ(tools::RunsFor(1, 1, {7}).size(), 3u);
}

TEST(LevelCheckTest, CatchesEveryKindOfFaultyLevel) {
  using Order = std::vector<int>;
  struct Case {
    const char* what;
    int level;
    int pins;
    std::function<Outcome(const Order&, float)> play;
    const char* problem;  // "" = the level passes
  };
  auto starts = [](const Order& o, int p) { return !o.empty() && o.front() == p; };
  const std::vector<Case> cases = {
      {"ramp first clears, gate first fails", 5, 2,
       [&](const Order& o, float) {
         return o.size() < 2 ? (starts(o, 1) ? Outcome::Fail : Outcome::Undecided)
                             : (starts(o, 2) ? Outcome::Clear : Outcome::Fail);
       },
       ""},
      {"a ball is left uncounted with every pin out", 5, 2,
       [&](const Order& o, float gap) {
         return o.size() == 2 && gap == 0.0f ? Outcome::Undecided
                : o.size() < 2               ? Outcome::Undecided
                : starts(o, 2)               ? Outcome::Clear
                                             : Outcome::Fail;
       },
       "undecided with every pin out"},
      {"nothing clears it every time", 5, 2,
       [&](const Order& o, float gap) {
         return o.size() < 2 ? Outcome::Undecided : gap < 0 ? Outcome::Clear : Outcome::Fail;
       },
       "no order clears it every time"},
      {"nothing fails it", 4, 2,
       [&](const Order& o, float) { return o.size() < 2 ? Outcome::Undecided : Outcome::Clear; },
       "no order fails it every time"},
      {"the first two levels need not fail", 2, 2,
       [&](const Order& o, float) { return o.size() < 2 ? Outcome::Undecided : Outcome::Clear; }, ""},
      {"pin 2 does nothing at all", 6, 2,
       [&](const Order& o, float) {
         bool one = false;
         for (int p : o) one = one || p == 1;
         return one ? Outcome::Clear : Outcome::Undecided;
       },
       "pin 2 never changes the outcome"},
      {"the level clears with pin 3 left in", 8, 3,
       [&](const Order& o, float) {
         bool one = false, two = false, three = false;
         for (int p : o) one = one || p == 1, two = two || p == 2, three = three || p == 3;
         if (three && !o.empty() && o.front() == 3) return Outcome::Fail;  // the trap
         return one && two ? Outcome::Clear : Outcome::Undecided;
       },
       "clears with pin 3 left in"},
      {"a run crashed", 5, 2,
       [&](const Order& o, float gap) {
         return o == Order{2, 1} && gap == 0.0f ? Outcome::Crashed
                : o.size() < 2                  ? Outcome::Undecided
                : starts(o, 2)                  ? Outcome::Clear
                                                : Outcome::Fail;
       },
       "runs did not finish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tools::LevelVerdict v = tools::Judge(c.level, c.pins, Runs(c.level, c.pins, c.play));
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(v.problems.empty()) << v.problems.front();
    } else {
      EXPECT_TRUE(Has(v.problems, c.problem)) << (v.problems.empty() ? "passes" : v.problems.front());
    }
  }
}

TEST(LevelCheckTest, TheTableNamesTheOrdersThatClearAndFailAndTheTimingOfAFail) {
  // Gate first fails only when the player waits for the balls in between.
  auto runs = Runs(7, 2, [](const std::vector<int>& o, float gap) {
    if (o.size() < 2) return o == std::vector<int>{1} ? Outcome::Fail : Outcome::Undecided;
    return o.front() == 2 || gap == 0.0f ? Outcome::Clear : Outcome::Fail;
  });
  tools::LevelVerdict v = tools::Judge(7, 2, runs);
  EXPECT_TRUE(v.problems.empty()) << v.problems.front();
  EXPECT_EQ(v.clears, std::vector<std::string>{"2-1"});
  EXPECT_EQ(v.fails, (std::vector<std::string>{"1-2(r)", "1"}));
  EXPECT_FLOAT_EQ(v.slowest, 7.0f);
  EXPECT_EQ(v.peakBalls, 20);
  std::string table = tools::FormatTable({v});
  EXPECT_NE(table.find("    7    2    7.0s    20  2-1 | 1-2(r) 1 | - | ok"), std::string::npos) << table;
  EXPECT_NE(table.find("1 of 1 levels pass"), std::string::npos) << table;
}

}  // namespace
}  // namespace mf::test
