// Per-type singletons: created on first use as "[Type]", kept across scene loads, and
// IsValid only reports the cache.
#include <gtest/gtest.h>

#include "foundation/singleton.h"
#include "tests/support/engine_fixture.h"

namespace mf {
class TestManager : public GSingletonMono<TestManager> {};
}  // namespace mf

namespace {

using mf::TestManager;

class SingletonTest : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetAssetsDir(mf::test::Fixtures("foundation"));
  }
};

TEST_F(SingletonTest, FirstUseCreatesANamedObjectThatSurvivesSceneLoads) {
  TestManager* m = TestManager::Inst();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject().name(), "[TestManager]");
  EXPECT_EQ(m->gameObject().scene(), &eng::Engine::Get().persistentScene());
  EXPECT_EQ(TestManager::Inst(), m);

  ASSERT_TRUE(eng::Engine::Get().LoadScene("Next"));
  Frames(1);
  EXPECT_TRUE(TestManager::IsValid());
  EXPECT_EQ(TestManager::Inst(), m);
}

TEST_F(SingletonTest, IsValidNeverSearchesAndADestroyedInstanceIsReplaced) {
  eng::GameObject* holder = eng::GameObject::Create("Holder");
  TestManager* inScene = holder->AddComponent<TestManager>();
  EXPECT_FALSE(TestManager::IsValid());  // a loaded one exists, but nobody asked yet
  EXPECT_EQ(TestManager::Inst(), inScene);
  EXPECT_TRUE(TestManager::IsValid());

  eng::Destroy(holder);
  Frames(1);
  EXPECT_FALSE(TestManager::IsValid());
  TestManager* fresh = TestManager::Inst();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->gameObject().name(), "Holder");
}

}  // namespace
