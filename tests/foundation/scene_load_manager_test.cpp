// The general background scene load: it holds at 0.9 with "loading" in the log until it is
// let through, then the new scene replaces the old one while the manager lives on.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "foundation/scene_load_manager.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {
namespace {

class SceneLoadManagerTest : public EngineTest {};

TEST_F(SceneLoadManagerTest, LoadsInTheBackgroundAndReplacesTheScene) {
  eng::Resources::SetAssetsDir(Fixtures("engine"));
  eng::Engine::Get().sceneLoadFrames = 4;
  eng::GameObject::Create("Old Root");
  SceneLoadManager* m = SceneLoadManager::Inst();
  m->StartRoutine(m->LoadScene("Tiny"));
  ASSERT_TRUE(m->async_operation);
  EXPECT_FALSE(m->async_operation->allowSceneActivation);

  ASSERT_TRUE(RunUntil([&] { return m->async_operation->isDone(); }, 2.0f));
  EXPECT_EQ(eng::Engine::Get().activeScene().name(), "Tiny");
  bool oldLeft = false, canvas = false;
  for (eng::GameObject* root : eng::Engine::Get().activeScene().roots()) {
    oldLeft = oldLeft || root->name() == "Old Root";
    canvas = canvas || root->name() == "Canvas";
  }
  EXPECT_FALSE(oldLeft);
  EXPECT_TRUE(canvas);
  EXPECT_TRUE(LogHas("loading"));
  EXPECT_GT(m->timeElapsed, 0.0f);
  EXPECT_TRUE(SceneLoadManager::IsValid()) << "the manager survives the scene it loaded";
}

TEST_F(SceneLoadManagerTest, AMissingSceneEndsTheRoutineWithOneLine) {
  SceneLoadManager* m = SceneLoadManager::Inst();
  m->StartRoutine(m->LoadScene("NoSuchScene"));
  EXPECT_FALSE(m->async_operation);
  EXPECT_TRUE(LogHas("NoSuchScene"));
  Frames(3);
}

}  // namespace
}  // namespace mf::test
