// The game's real pieces (pins, bottles, balls, effects) on the small levels of
// tests/fixtures/hangs, played by the real game manager with real physics at 1/60 s frames.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_pointer.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/pin.h"
#include "tests/game/fixture_assets.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {

// The game's assets with the hang fixture levels in place of the game's own.
inline const std::string& HangAssets() { return SharedAssetsWithLevels("hangs"); }

class HangMendTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_FALSE(HangAssets().empty());
    eng::Resources::SetAssetsDir(HangAssets());
    eng::Resources::ClearCache();
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Resources::ClearCache();
  }
  void StartLevel(int n) { gm = StartFixtureLevel(n, 10.0f); }
  Level* level() const { return gm ? gm->level() : nullptr; }
  bool Decided() const { return gm->state() != GameManager::eState::None; }
  void PullTheOnlyPin() {
    Pin* pin = level()->gameObject().GetComponentInChildren<Pin>();
    ASSERT_NE(pin, nullptr);
    glm::vec3 grab, dir;
    ASSERT_TRUE(PinPullPath(*pin, grab, dir));
    eng::ScriptedPointer pointer;
    pointer.Press(grab).Move(grab + dir * 4.0f, 12).Release();
    pointer.Run();
    EXPECT_TRUE(pin->isPull);
  }
  int BallsInPlay() const {
    return level() ? static_cast<int>(level()->gameObject().GetComponentsInChildren<Ball>().size()) : 0;
  }

  GameManager* gm = nullptr;
};

}  // namespace mf::test
