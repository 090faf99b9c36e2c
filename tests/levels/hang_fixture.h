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
#include "tests/support/engine_fixture.h"

namespace mf::test {

// The game's assets with the hang fixture levels in place of the game's own.
inline const std::string& HangAssets() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "marblefall-hangs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    fs::path root(pattern);
    std::error_code ec;
    fs::path game = fs::path(DefaultAssets()) / "Resources";
    fs::create_directories(root / "Resources", ec);
    for (const char* part : {"Prefabs", "Model", "Emoji", "Sounds", "Data"})
      if (fs::exists(game / part)) fs::copy(game / part, root / "Resources" / part, fs::copy_options::recursive, ec);
    fs::remove_all(root / "Resources" / "Prefabs" / "Level", ec);
    fs::copy(fs::path(Fixtures("hangs")) / "Resources", root / "Resources",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    static struct Cleanup {
      fs::path p;
      ~Cleanup() {
        std::error_code e;
        fs::remove_all(p, e);
      }
    } cleanup{root};
    return root.string();
  }();
  return dir;
}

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
  void StartLevel(int n) {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 10.0f, 36.0f});
    cam->AddComponent<eng::Camera>();
    UserManager* user = UserManager::Inst();
    user->SetLevel(n);
    user->SetBowl(0);
    user->SetSelectedBall(0);
    user->SetSelectedStick(0);
    gm = GameManager::Inst();
  }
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
