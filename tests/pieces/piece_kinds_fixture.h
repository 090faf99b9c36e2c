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

// The game's assets with the piece fixture levels in place of the game's own, made once per
// test run and removed when it ends.
inline const std::string& PieceKindAssets() {
  static const std::string dir = AssetsWithLevels(Fixtures("piece_kinds"));
  static struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  } cleanup;
  return dir;
}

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
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 0.0f, 36.0f});
    cam->AddComponent<eng::Camera>();
    UserManager* user = UserManager::Inst();
    user->SetLevel(n);
    user->SetBowl(0);
    user->SetSelectedBall(0);
    user->SetSelectedStick(0);
    gm = GameManager::Inst();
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
