// The checker's quick form, as `make test` runs it per level, on the fixture level of
// tests/fixtures/check_levels: one chamber over a bottle, a gate and under it a ramp pin that
// rolls the balls past the bottle. Pulled gate first, the balls roll off the ramp when the
// player waits, but releases 0.5 s apart take the ramp out before they reach it: a quick-pull
// shortcut, which must fail the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/fixture_assets.h"
#include "tests/support/shell.h"

namespace mf::test {
namespace {

TEST(LevelCheckFixture, TheQuickCheckFailsALevelWithAQuickPullShortcut) {
  const std::string assets = AssetsWithLevels(Fixtures("check_levels"));
  ASSERT_FALSE(assets.empty());
  const CommandResult r = RunCommand("MARBLEFALL_ASSETS='" + assets + "' " + std::string(MF_BINARY) +
                                     " check-levels --level 3 --quick --jobs 1");
  std::error_code ec;
  std::filesystem::remove_all(assets, ec);
  EXPECT_EQ(r.status, 1) << r.output;
  // Gate first: fails at rest, clears at 0.5 s.
  EXPECT_NE(r.output.find("order 1-2 FC is decided by timing or luck"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("rest c/f  0.5s c/f"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("0 of 1 levels pass"), std::string::npos) << r.output;
}

// tests/fixtures/check_margin: a big ball breaks on a divider over a bottle that needs 17 of
// its 20 pieces. The pieces come in one by one, and once 17 are in the lid turns the rest
// away; the margin counts them all, so the bottle is 3 over its target and the level passes.
TEST(LevelCheckFixture, ABottleIsCreditedWithTheBallsItsLidTurnedAway) {
  const std::string assets = AssetsWithLevels(Fixtures("check_margin"));
  ASSERT_FALSE(assets.empty());
  const CommandResult r =
      RunCommand("MARBLEFALL_ASSETS='" + assets + "' " + std::string(MF_BINARY) + " check-levels --level 1 --jobs 2");
  std::error_code ec;
  std::filesystem::remove_all(assets, ec);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("from its target"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1 of 1 levels pass"), std::string::npos) << r.output;
}

// A level being made beyond the game's last (tests/fixtures/piece_kinds level 31: pin 2 is
// locked with pin 1 as its key) is checked from its own template, and the orders that pull
// the locked pin first are not played: none, 1 and 1-2 are the three orders.
TEST(LevelCheckFixture, ALevelBeyondTheLastIsCheckedWithoutTheOrdersALockForbids) {
  const std::string assets = AssetsWithLevels(Fixtures("piece_kinds"));
  ASSERT_FALSE(assets.empty());
  const CommandResult r = RunCommand("MARBLEFALL_ASSETS='" + assets + "' " + std::string(MF_BINARY) +
                                     " check-levels --level 31 --quick --jobs 1");
  std::error_code ec;
  std::filesystem::remove_all(assets, ec);
  EXPECT_NE(r.output.find("(orders that pull a locked pin before its key are skipped"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\n   31    2 "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("  1-2 | "), std::string::npos) << "pulled key first, it clears: " << r.output;
  EXPECT_EQ(r.output.find("2-1"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("cannot always be grabbed"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("totals: 5 runs of 3 orders"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace mf::test
