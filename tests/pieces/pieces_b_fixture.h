// Runs the real game manager on the small levels of tests/fixtures/levels_on_game_pieces, with the
// game's own pin, bottle, ball and effect templates: the fixture folder holds only level
// templates, and the test assets are the game's Resources with those levels laid over them
// (copied once per test run into a temporary folder). Real physics steps at 1/60 s frames.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/vibration.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "pieces/bowl.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {

// The game's assets with the levels_on_game_pieces fixture levels laid over them.
inline const std::string& PiecesBAssets() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "marblefall-pieces-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) return std::string();
    fs::path root(made);
    std::error_code ec;
    fs::path game = fs::path(DefaultAssets()) / "Resources";
    fs::create_directories(root / "Resources", ec);
    for (const char* part : {"Prefabs", "Model", "Emoji", "Sounds", "Data"})
      if (fs::exists(game / part)) fs::copy(game / part, root / "Resources" / part, fs::copy_options::recursive, ec);
    fs::remove_all(root / "Resources" / "Prefabs" / "Level", ec);  // the game's levels stay out
    fs::remove_all(root / "Resources" / "Prefabs" / "UI", ec);     // and its screens: a clear keeps its level here
    fs::copy(fs::path(Fixtures("levels_on_game_pieces")) / "Resources", root / "Resources",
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

class PiecesBTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_FALSE(PiecesBAssets().empty());
    eng::Resources::SetAssetsDir(PiecesBAssets());
    eng::Resources::ClearCache();
    eng::Vibration::SetHook([this](const eng::Vibration::Request& r) { vibrations.push_back(r); });
  }
  void TearDown() override {
    eng::Vibration::SetHook(nullptr);
    EngineTest::TearDown();
    eng::Resources::ClearCache();
  }

  // Builds fixture level n through the game manager (its generators start at once), seen
  // by a main camera that frames the play area as the in-game scene does.
  GameManager* StartLevel(int n, int stickSkin = 0, bool vibration = true) {
    if (!eng::Camera::main()) {
      eng::GameObject* cam = eng::GameObject::Create("Main Camera");
      cam->SetTag("MainCamera");
      cam->transform().SetPosition({0.0f, 10.0f, 36.0f});
      cam->AddComponent<eng::Camera>();
    }
    UserManager* user = UserManager::Inst();
    user->SetLevel(n);
    user->SetBowl(0);
    user->SetSelectedBall(0);
    user->SetSelectedStick(stickSkin);
    user->SetAvailableHaptic(vibration);
    gm = GameManager::Inst();
    return gm;
  }
  Level* level() const { return gm ? gm->level() : nullptr; }
  Bowl* BowlAt(size_t i) const {
    return level() && i < level()->bowlList.size() ? level()->bowlList[i].get() : nullptr;
  }
  eng::GameObject* Find(const std::string& path) const {
    return level() ? level()->gameObject().FindChild(path) : nullptr;
  }
  std::vector<Ball*> Balls() const {
    return level() ? level()->gameObject().GetComponentsInChildren<Ball>() : std::vector<Ball*>{};
  }
  // Notification waveforms (type 0 is 50 ms pause, 50 ms on) sent to the vibration layer.
  int NotificationsOfType0() const {
    int n = 0;
    for (auto& r : vibrations)
      n += r.kind == eng::Vibration::Request::Kind::Waveform && r.timings == std::vector<int64_t>{50, 50};
    return n;
  }

  GameManager* gm = nullptr;
  std::vector<eng::Vibration::Request> vibrations;
};

}  // namespace mf::test
