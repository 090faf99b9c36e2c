// The spring pads, breakable walls, conveyor belts and locked pins on the small levels of
// tests/fixtures/piece_kinds (written by its make_levels.py), played by the real game
// manager with the game's real balls, bottles and floor, real physics and 1/60 s frames.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_pointer.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/bowl.h"
#include "pieces/pin.h"
#include "tests/game/fixture_assets.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {

// The game's assets with the piece fixture levels in place of the game's own.
inline const std::string& PieceKindAssets() { return SharedAssetsWithLevels("piece_kinds"); }

class PieceKindTest : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    ASSERT_FALSE(PieceKindAssets().empty());
    eng::Resources::SetAssetsDir(PieceKindAssets());
    eng::Resources::ClearCache();
  }
  void TearDown() override {
    InGameTest::TearDown();
    eng::Resources::SetAssetsDir(DefaultAssets());
    eng::Resources::ClearCache();
  }
  void StartLevel(int n) {
    gm = StartFixtureLevel(n, 0.0f);
    ASSERT_NE(level(), nullptr);
  }
  Level* level() const { return gm ? gm->level() : nullptr; }
  bool Decided() const { return gm->state() != GameManager::eState::None; }
  template <class T>
  std::vector<T*> All() const {
    return level()->gameObject().GetComponentsInChildren<T>();
  }
  template <class T>
  T* First() const {
    return level()->gameObject().GetComponentInChildren<T>();
  }
  eng::Rigidbody* BallBody(Ball* ball) const { return ball->gameObject().GetComponent<eng::Rigidbody>(); }
  // Drags pin n (from 1) along its pull direction and lets go, as a player would.
  void Drag(int n) {
    std::vector<Pin*> pins = All<Pin>();
    ASSERT_LE(n, static_cast<int>(pins.size()));
    glm::vec3 grab, dir;
    ASSERT_TRUE(PinPullPath(*pins[n - 1], grab, dir));
    eng::ScriptedPointer pointer;
    pointer.Press(grab).Move(grab + dir * 4.0f, 12).Release();
    pointer.Run();
  }

  GameManager* gm = nullptr;
};

}  // namespace mf::test
