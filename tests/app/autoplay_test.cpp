// The autoplay command: its one output line, its exit codes, and a level left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/store/store.h"
#include "foundation/pell_config.h"
#include "game/level.h"
#include "tests/game/fixture_assets.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

class AutoplayTest : public InGameTest {
 protected:
  // The command opens its own store in --data-dir.
  int Run(Options o, std::string& out, std::string& err) {
    eng::Store::Close();
    o.command = "autoplay";
    o.dataDir = dataDir;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int rc = RunAutoplay(o);
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return rc;
  }
};

TEST_F(AutoplayTest, PrintsOneLineWithTheOutcomeAndStoresTheLevel) {
  Options o;
  o.level = 3;
  o.pulls = {2, 1};  // the ramp first, then the gate
  o.seed = 5;
  std::string out, err;
  EXPECT_EQ(Run(o, out, err), 0) << err;
  EXPECT_EQ(out.rfind("level 3 template 3: Clear after ", 0), 0u) << out;
  EXPECT_NE(out.find(", balls "), std::string::npos) << out;
  EXPECT_NE(out.find(", bowls filled 1/1\n"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  ASSERT_TRUE(eng::Store::Open(dataDir));
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 3);
}

TEST_F(AutoplayTest, BadFlagsExitWithTwoAndOneLine) {
  struct Case {
    int level;
    std::vector<int> pulls;
    const char* says;
  };
  for (const Case& c : {Case{0, {1}, "--level"}, Case{1, {1, 2}, "there is no pin 2"}}) {
    Options o;
    o.level = c.level;
    o.pulls = c.pulls;
    std::string out, err;
    EXPECT_EQ(Run(o, out, err), 2) << c.says;
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// The fixture level of tests/fixtures/check_levels keeps a quick-pull shortcut (the shipped
// levels have none): a gate over a ramp pin that rolls the balls past the bottle.
class AutoplayShortcutTest : public AutoplayTest {
 protected:
  void SetUp() override {
    AutoplayTest::SetUp();
    assets = AssetsWithLevels(Fixtures("check_levels"));
    ASSERT_FALSE(assets.empty());
    eng::Resources::SetAssetsDir(assets);
    eng::Resources::ClearCache();
  }
  void TearDown() override {
    AutoplayTest::TearDown();
    eng::Resources::SetAssetsDir(DefaultAssets());
    eng::Resources::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
  }
  std::string assets;
};

// The same pulls at two timings: waiting for the balls after the gate lets them roll off
// the ramp to the floor; pulled back to back, the ramp is gone before they reach it.
TEST_F(AutoplayShortcutTest, ThePullGapDecidesWhetherTheBallsReachTheRampFirst) {
  struct Case {
    float gap;
    const char* outcome;
  };
  for (const Case& c : {Case{-1.0f, "Fail"}, Case{0.0f, "Clear"}}) {
    SCOPED_TRACE(c.gap);
    eng::Engine::Reset();
    eng::Random::Seed(2);
    AutoplayRequest req;
    req.level = 3;
    req.pulls = {1, 2};
    req.pullGap = c.gap;
    AutoplayResult r = PlayLevel(req);
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.outcome, c.outcome) << AutoplayLine(r);
    EXPECT_EQ(r.peakBalls, 15);
    ASSERT_EQ(r.bowlCounts.size(), 1u);
  }
}

// The command takes the same timing from --pull-gap, and --stop-at ends the run early.
TEST_F(AutoplayShortcutTest, TheTimingFlagsReachTheRun) {
  std::string out, err;
  Options o;
  o.level = 3;
  o.pulls = {1, 2};
  o.pullGap = 0.0f;
  o.seed = 2;
  EXPECT_EQ(Run(o, out, err), 0) << err;
  EXPECT_EQ(out.rfind("level 3 template 3: Clear after ", 0), 0u) << out;
  o.stopAt = 0.5f;
  EXPECT_EQ(Run(o, out, err), 0) << err;
  EXPECT_EQ(out.rfind("level 3 template 3: Undecided after 0.5", 0), 0u) << out;
}

// The balls a level template's generators make.
int BallsOfTemplate(int n) {
  int total = 0;
  auto level = eng::Resources::LoadTemplate("Prefabs/Level/Level " + std::to_string(n));
  if (!level) return -1;
  for (const auto& child : (*level)["children"])
    if (child.value("name", "") == "Generators")
      for (const auto& gen : child["children"])
        for (const auto& c : gen["components"])
          if (c.value("type", "") == "BallGen") total += c.value("genQty", 0);
  return total;
}

// Asked for by number, a level being made beyond the game's last plays its own template; a
// number beyond with no template still draws one of the game's levels.
TEST_F(AutoplayTest, ALevelBeingMadePlaysItsOwnTemplate) {
  struct ForgetDesign {
    ~ForgetDesign() { Level::SetDesignTemplate(0); }
  } forget;
  const int made = PellConfig::MAX_STAGE + 1;
  ASSERT_TRUE(eng::Templates::Exists("Prefabs/Level/Level " + std::to_string(made)));
  struct Case {
    int level;
    bool ownTemplate;
  };
  for (const Case& c : {Case{made, true}, Case{99, false}}) {
    SCOPED_TRACE(c.level);
    Options o;
    o.level = c.level;
    o.seed = 4;
    o.stopAt = 0.5f;
    std::string out, err;
    EXPECT_EQ(Run(o, out, err), 0) << err;
    int level = 0, templ = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "level %d template %d:", &level, &templ), 2) << out;
    EXPECT_EQ(level, c.level);
    if (c.ownTemplate) {
      EXPECT_EQ(templ, c.level);
    } else {
      EXPECT_GE(templ, 1);
      EXPECT_LE(templ, PellConfig::MAX_STAGE);
    }
  }
}

// Without a pull nothing falls: the level is still open when the time runs out.
TEST_F(AutoplayTest, ALevelLeftAloneStaysUndecided) {
  AutoplayRequest req;
  req.level = 1;
  req.timeLimit = 5.0f;
  AutoplayResult r = PlayLevel(req);
  ASSERT_TRUE(r.ran) << r.error;
  EXPECT_EQ(r.outcome, "Undecided");
  EXPECT_EQ(r.ballsMoved, 0.0f);
  EXPECT_EQ(r.allBallCnt, BallsOfTemplate(1));
  EXPECT_GT(r.allBallCnt, 0);
  EXPECT_NEAR(r.seconds, 5.0f, 0.05f);
  EXPECT_EQ(r.filledBowls, 0);
}

}  // namespace
}  // namespace mf::test
