// The in-game scene coming up: player data first, then the game manager and its first level,
// the camera stack, the test level switch, the frame rate and the pool preloads.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "foundation/pool.h"
#include "foundation/scene_load_manager.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/ball.h"
#include "screens/ui_manager.h"
#include "tests/game/fixture_assets.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

// The tests bring up the in-game scene in one process and check what its set-up leaves in the
// managers, the store, the cameras and the pools. The stored level, the platform id and the assets
// folder have to be in place before the scene is loaded, because the first level and the frame
// rate are settled during that load. The tests of the pools run two frames before they look.
class InGameInitTest : public InGameTest {
 protected:
  // The frame rate test replaces the platform id for the whole process, so it is put back here
  // before the next test starts.
  void TearDown() override {
    eng::Platform::ResetIdForTesting();
    InGameTest::TearDown();
  }
  // The in-game scene with its set-up switched to test mode for `testLv`.
  bool LoadTestModeScene(int testLv) {
    auto scene = eng::Resources::LoadScene("InGame");
    if (!scene) return false;
    // The edits go into a copy, which leaves the loaded scene description as it was for later
    // loads.
    nlohmann::json patched = *scene;
    for (auto& obj : patched["objects"])
      for (auto& comp : obj.value("components", nlohmann::json::array()))
        if (comp.value("type", "") == "InGameInit") {
          comp["testMode"] = true;
          comp["testLv"] = testLv;
          // value() returns a copy of the component list, so the two writes above reach the scene
          // only through this assignment. It also leaves the patched component as the only one on
          // its object.
          obj["components"] = nlohmann::json::array({comp});
        }
    return eng::Templates::InstantiateScene("InGame", patched);
  }
};

TEST_F(InGameInitTest, EnteringTheSceneDirectlyLoadsThePlayersDataBeforeTheFirstLevel) {
  // Stored before the load, since the first level is built while the scene comes up: 4 here must
  // give curLv 4 and the object "Level 4".
  StoreLevel(4);
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));

  EXPECT_TRUE(UserManager::Inst()->isLoaded());
  GameManager* gm = GameManager::Inst();
  EXPECT_EQ(gm->curLv, 4);
  // The level can be missing without a logged error, and front() on an empty vector is undefined,
  // hence the test for empty.
  ASSERT_NE(gm->level(), nullptr) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(gm->level()->gameObject().name(), "Level 4");
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(InGameInitTest, TheSceneHoldsTheUserInterfaceRootsAndTheCameraStack) {
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  GameManager* gm = GameManager::Inst();

  ASSERT_NE(gm->mainCam(), nullptr);
  EXPECT_EQ(gm->mainCam(), eng::Camera::main());
  ASSERT_NE(gm->blurCam(), nullptr);
  ASSERT_NE(gm->uiCam(), nullptr);
  EXPECT_TRUE(gm->blurCam()->overlay && gm->blurCam()->blur);
  EXPECT_FALSE(gm->blurCam()->enabled()) << "the blur is off until a popup asks for it";
  EXPECT_TRUE(gm->uiCam()->overlay);
  EXPECT_FALSE(gm->uiCam()->blur);

  // The play area (about 14 x 25 around the origin) is in view, its corners near the edges.
  eng::Camera* cam = gm->mainCam();
  // Viewport coordinates run from 0 to 1 across the view, so these bounds let a corner lie at most
  // 5% of the width or height outside it.
  for (glm::vec3 corner : {glm::vec3(-7, -12.5f, 0), glm::vec3(7, 12.5f, 0)}) {
    glm::vec3 vp = cam->WorldToViewportPoint(corner);
    EXPECT_GT(vp.x, -0.05f);
    EXPECT_LT(vp.x, 1.05f);
    EXPECT_GT(vp.y, -0.05f);
    EXPECT_LT(vp.y, 1.05f);
  }

  UiManager* ui = UiManager::Inst();
  ASSERT_NE(ui->tmHud(), nullptr);
  ASSERT_NE(ui->tmPopup(), nullptr);
  EXPECT_NE(ui->tmHud()->Find("Level"), nullptr);
  EXPECT_TRUE(SceneLoadManager::IsValid());
}

TEST_F(InGameInitTest, TestModeStoresAndSavesTheTestLevelAfterTheFirstLevelIsBuilt) {
  StoreLevel(2);
  ASSERT_TRUE(LoadTestModeScene(7));

  EXPECT_EQ(UserManager::Inst()->Level(), 7);
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 7);
  // The manager was created by the set-up, so its first level came from the number stored
  // before test mode wrote 7.
  EXPECT_EQ(GameManager::Inst()->curLv, 2);
  // Closing and reopening the store makes the next read come from the file, where a value that was
  // set but not saved would be missing.
  eng::Store::Close();
  ASSERT_TRUE(eng::Store::Open(dataDir));
  EXPECT_EQ(eng::Store::GetInt("usr_level", 0), 7) << "saved to disk, not only set";
}

TEST_F(InGameInitTest, FrameRateIsSixtyOnPhonesAndThePlatformDefaultElsewhere) {
  struct Case {
    eng::Platform::Id id;
    int fps;
  };
  for (Case c : {Case{eng::Platform::Id::Desktop, -1}, Case{eng::Platform::Id::Android, 60},
                 Case{eng::Platform::Id::IOS, 60}, Case{eng::Platform::Id::Web, -1}}) {
    // Each case needs a new engine so that the scene's set-up runs again; the platform id must be
    // set before the load that reads it.
    eng::Engine::Reset();
    eng::Platform::SetIdForTesting(c.id);
    // 30 is neither of the expected results, so finding -1 or 60 afterwards proves that loading
    // the scene wrote the rate.
    eng::Platform::SetTargetFrameRate(30);
    ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    EXPECT_EQ(eng::Platform::TargetFrameRate(), c.fps) << eng::Platform::Name(c.id);
  }
}

TEST_F(InGameInitTest, EmojiEffectsArePreloadedAndMissingScreensQuietlySkipped) {
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  Frames(2);
  GPoolManager* pool = GPoolManager::Inst();
  for (const char* id : {"Prefabs/UI/Level Clear", "Prefabs/UI/Level Fail"})
    if (!eng::Templates::Exists(id)) {
      EXPECT_EQ(pool->FindPool(id), nullptr) << id << " has no template to preload";
    }
  // The message is evaluated only when the check fails, and then there is at least one line for
  // front() to return.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (int i = 1; i <= 5; ++i) {
    std::string id = eng::Format("Prefabs/Fx/Fx Emoji {0}", i);
    GPool* p = pool->FindPool(id);
    ASSERT_NE(p, nullptr) << id;
    EXPECT_EQ(p->queuedCount(), 1u) << id;
  }
}

TEST_F(InGameInitTest, EndOfLevelScreensArePreloadedUnderThePopupRootOnceTheirTemplatesExist) {
  namespace fs = std::filesystem;
  // This test overwrites two screen templates, so it works on its own folder and not on one kept
  // by SharedAssetsWithLevels for other tests.
  const std::string assets = AssetsWithLevels(Fixtures("level_decisions"));
  ASSERT_FALSE(assets.empty());
  const fs::path ui = fs::path(assets) / "Resources" / "Prefabs" / "UI";
  fs::create_directories(ui);
  for (const char* file : {"Level Clear.json", "Level Fail.json"})
    fs::copy_file(fs::path(Fixtures("level_state")) / "Resources" / "Prefabs" / "UI" / file, ui / file,
                  fs::copy_options::overwrite_existing);  // over the game's own screens
  // Switched before the scene loads, so that the preloads find the two copied templates.
  eng::Resources::SetAssetsDir(assets);

  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  Frames(2);
  for (const char* id : {"Prefabs/UI/Level Clear", "Prefabs/UI/Level Fail"}) {
    GPool* p = GPoolManager::Inst()->FindPool(id);
    ASSERT_NE(p, nullptr) << id;
    EXPECT_EQ(p->queuedCount(), 1u) << id;
  }
  eng::Transform* popup = UiManager::Inst()->tmPopup();
  ASSERT_NE(popup, nullptr);
  // Finding the screens by name below the popup root shows that the waiting pool instances are
  // parented there.
  EXPECT_NE(popup->Find("Level Clear"), nullptr);
  EXPECT_NE(popup->Find("Level Fail"), nullptr);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  // The default folder is selected again before the temporary one is deleted, so resources never
  // point at a removed folder.
  eng::Resources::SetAssetsDir(DefaultAssets());
  std::error_code ec;
  fs::remove_all(assets, ec);
}

// What `marblefall --headless --frames 600` does, in process: a fresh store starts at
// level 1, whose balls come out and fall.
TEST_F(InGameInitTest, HeadlessRunFromAFreshStoreBuildsLevelOneWithoutError) {
  ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
  Frames(600);

  GameManager* gm = GameManager::Inst();
  ASSERT_NE(gm->level(), nullptr) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(gm->curLv, 1);
  EXPECT_GT(gm->AllBallCnt, 0);
  // Counts the ball components really present under the level, to compare them with the total the
  // manager keeps for its decision.
  int balls = static_cast<int>(gm->level()->gameObject().GetComponentsInChildren<Ball>().size());
  EXPECT_EQ(balls, gm->AllBallCnt);
  EXPECT_EQ(gm->level()->bowlList.size(), gm->level()->Bowls.size());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace mf::test
