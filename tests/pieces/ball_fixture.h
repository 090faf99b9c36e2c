// Runs the real game manager on the small levels of tests/fixtures/piece_levels: level N is
// built by the level lifecycle, its generators started, and real physics steps at 1/60 s.
// Every fixture level has a floor whose top is at y = 0 and (unless it tests the last ball)
// a "keeper" ball that rests uncounted on a shelf, so one ball settling does not end it.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/ball_gen.h"
#include "pieces/bowl.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {

class PiecesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetAssetsDir(Fixtures("piece_levels"));
    eng::Resources::ClearCache();
  }
  void TearDown() override {
    // The game's own log explains most failures of these end-to-end runs.
    if (HasFailure())
      for (const std::string& line : logLines) std::printf("  log: %s\n", line.c_str());
    EngineTest::TearDown();
    eng::Resources::ClearCache();
  }

  // Builds fixture level n and starts its generators (the first balls are placed at once);
  // false when the level could not be built.
  [[nodiscard]] bool StartLevel(int n) {
    UserManager* user = UserManager::Inst();
    user->SetLevel(n);
    user->SetBowl(0);
    user->SetSelectedBall(0);
    gm = GameManager::Inst();
    return level() != nullptr;
  }
  Level* level() const { return gm ? gm->level() : nullptr; }

  // Active balls of the level, the keeper left out.
  std::vector<Ball*> Balls() const {
    std::vector<Ball*> out;
    if (!level()) return out;
    for (Ball* b : level()->gameObject().GetComponentsInChildren<Ball>())
      if (!IsKeeper(b)) out.push_back(b);
    return out;
  }
  static bool IsKeeper(const Ball* b) { return b->generator && b->generator->gameObject().name() == "Keeper"; }
  Ball* OnlyBall() const {
    auto balls = Balls();
    return balls.size() == 1 ? balls[0] : nullptr;
  }
  Bowl* FirstBowl() const { return level() && !level()->bowlList.empty() ? level()->bowlList[0].get() : nullptr; }
  eng::GameObject* Find(const std::string& path) const {
    return level() ? level()->gameObject().FindChild(path) : nullptr;
  }

  // Runs `seconds` of game time, recording BallsMoved after every frame.
  std::vector<float> Trace(float seconds) {
    std::vector<float> values;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      Frames(1);
      values.push_back(gm->BallsMoved());
    }
    return values;
  }
  // The distinct successive values of a trace (0, 1, 0, 1 for a ball passing a hole).
  static std::vector<float> Steps(const std::vector<float>& trace, float start = 0.0f) {
    std::vector<float> steps{start};
    for (float v : trace)
      if (v != steps.back()) steps.push_back(v);
    return steps;
  }

  GameManager* gm = nullptr;
};

}  // namespace mf::test
