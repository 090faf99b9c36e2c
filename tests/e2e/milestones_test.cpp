// The milestones the windowed game writes for the end-to-end tests (--signal), watched over
// a headless level 1 played with a scripted drag: each comes when what it says is true, and
// in the order a player sees it happen.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/milestones.h"
#include "data/game_screens.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_pointer.h"
#include "engine/physics/physics.h"
#include "engine/store/store.h"
#include "engine/ui/tween.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/pin.h"
#include "screens/ui_level_clear.h"
#include "screens/ui_screens.h"
#include "support/screen_points.h"
#include "tests/support/engine_fixture.h"

namespace mf {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

class MilestoneWatchTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = fs::temp_directory_path() / ("mf-milestones-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    InstallUiScreens();
    ASSERT_TRUE(eng::Store::Open(dir_.string()));
  }
  void TearDown() override {
    eng::Engine::Reset();
    eng::Store::Close();
    GameScreens::Install(nullptr);
    fs::remove_all(dir_);
    EngineTest::TearDown();
  }
  // One frame and what the watch says about it; `onLine` sees each line while the frame's
  // state is still there.
  template <class F>
  void Frame(F onLine) {
    eng::Engine::Get().Frame(kDt);
    for (const std::string& line : watch_.AfterFrame(kDt)) {
      said_.push_back(line);
      onLine(line);
    }
  }
  void Frame() {
    Frame([](const std::string&) {});
  }
  // Frames until the watch has said `line` (true) or `seconds` of game time have passed.
  bool FramesUntil(const std::string& line, float seconds) {
    bool seen = false;
    for (int i = 0; i < int(seconds / kDt) && !seen; ++i) Frame([&](const std::string& l) { seen = seen || l == line; });
    return seen;
  }
  size_t Count(const std::string& prefix) const {
    return std::count_if(said_.begin(), said_.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  size_t IndexOf(const std::string& line) const {
    return size_t(std::find(said_.begin(), said_.end(), line) - said_.begin());
  }

  fs::path dir_;
  MilestoneWatch watch_;
  std::vector<std::string> said_;
};

TEST_F(MilestoneWatchTest, LevelOneSaysPlayableRestingPointerDecidedAndItsClearScreenInOrder) {
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  GameManager* gm = GameManager::Inst();
  ASSERT_NE(gm->level(), nullptr);

  // At rest means every ball has come out and none moves.
  bool restChecked = false;
  for (int i = 0; i < 600 && !restChecked; ++i)
    Frame([&](const std::string& l) {
      if (l != "balls-at-rest 1") return;
      restChecked = true;
      Level* level = gm->level();
      EXPECT_EQ(int(level->gameObject().GetComponentsInChildren<Ball>().size()), gm->AllBallCnt);
      EXPECT_LT(FastestBall(*level), kQuietSpeed);
    });
  ASSERT_TRUE(restChecked) << "the balls never came to rest";
  EXPECT_LT(IndexOf("level-playable 1"), IndexOf("balls-at-rest 1"));
  EXPECT_EQ(Count("level-playable"), 1u);
  EXPECT_GE(Count("pressable "), 3u) << "the HUD's buttons";

  // The drag: the watch says where the game took the pointer, in window pixels.
  eng::Ref<Pin> pin = gm->level()->gameObject().GetComponentInChildren<Pin>();
  glm::vec3 grab, pull;
  ASSERT_TRUE(pin && PinPullPath(*pin, grab, pull));
  const glm::vec2 from = test::ToWindow(grab);
  const size_t pulled = said_.size();
  eng::ScriptedPointer pointer;
  pointer.Press(grab).Move(grab + pull * 4.0f, 12).Release();
  bool restWhileFlying = false;
  for (int i = 0; i < 60 && !pointer.done(); ++i) Frame();
  for (int i = 0; i < 600 && Count("level-decided") == 0; ++i)
    Frame([&](const std::string& l) {
      restWhileFlying = restWhileFlying || (l == "balls-at-rest 1" && pin && pin->isPull && pin->time < 2.0f);
    });
  EXPECT_FALSE(restWhileFlying) << "the balls were said to rest while the pin flew out";
  std::vector<std::string> down;
  for (size_t i = pulled; i < said_.size(); ++i)
    if (said_[i].rfind("pointer down ", 0) == 0) down.push_back(said_[i]);
  ASSERT_EQ(down.size(), 1u);
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(down[0].c_str(), "pointer down %d %d", &x, &y), 2) << down[0];
  EXPECT_NEAR(x, from.x, 1.0f) << "the press at the grab point";
  EXPECT_NEAR(y, from.y, 1.0f) << "the press at the grab point";
  EXPECT_GE(Count("pointer drag"), 3u);
  EXPECT_EQ(Count("pointer up"), 1u);
  ASSERT_EQ(Count("level-decided"), 1u);
  const size_t decided = IndexOf("level-decided 1 clear");
  ASSERT_LT(decided, said_.size()) << "the decision names the level and the outcome";
  // A decided clear cannot be restarted from the HUD: its restart stops taking presses at once.
  const size_t restartOff = IndexOf("unpressable Canvas/HUD/Level/Hud(Level)/Button (reset)");
  EXPECT_LT(restartOff, said_.size()) << "the HUD's restart still takes presses after the clear";
  EXPECT_GT(restartOff, decided);
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);

  // A second later the clear screen comes in, and once its entrance is over (its backdrop
  // dark, its panel at full size) its continue button takes presses.
  ASSERT_TRUE(FramesUntil("screen Level Clear shown", 3.0f));
  bool next = false, nextWhileMovingIn = false;
  for (int i = 0; i < 600 && !next; ++i)
    Frame([&](const std::string& l) {
      if (l.rfind("pressable ", 0) != 0 || !l.ends_with("/Panel/Button (next)")) return;
      next = true;
      if (UILevelClear* clear = UILevelClear::Inst())
        for (eng::ui::Tweener* t : clear->gameObject().GetComponentsInChildren<eng::ui::Tweener>())
          nextWhileMovingIn = nextWhileMovingIn || t->busy();
    });
  EXPECT_TRUE(next) << "the continue button never took presses";
  EXPECT_FALSE(nextWhileMovingIn) << "the continue button was said pressable while its screen still faded or grew in";
  EXPECT_GT(Count("unpressable "), 0u) << "the clear screen covers the HUD's buttons";
}

}  // namespace
}  // namespace mf
