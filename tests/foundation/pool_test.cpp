// The object pool: growth in steps of 10, preloading one per frame, parking parents,
// missing templates and give-backs.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "foundation/pool.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::GPoolManager;
using mf::GPoolResID;

// Takes objects from the pool manager and gives them back, checking parents, active flags and
// queue counts after each step. Add hands out a queued object or, when no live one is left,
// creates eleven and keeps ten; Delete switches an object off, parks it under a node and queues it
// again. The string here is both the template's path and the pool's id, which each created object
// carries in its GPoolResID. SetUp must set the assets folder before the first template is loaded.
const std::string kBall = "Prefabs/Test/Ball";

class PoolTest : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetAssetsDir(mf::test::Fixtures("foundation"));
    // Resources loaded by an earlier test must not stand in for the ones in this folder.
    eng::Resources::ClearCache();
  }
  // Inst creates the manager on first use, so the first call adds an object to the engine. Ask for
  // the node again after an engine reset and do not keep the reference.
  eng::Transform& managerNode() { return GPoolManager::Inst()->transform(); }
  // Parked objects under a node: inactive, carrying the pool's id.
  int ParkedUnder(eng::Transform& node, const std::string& id) {
    int n = 0;
    for (eng::Transform* c : node.children()) {
      auto* resId = c->gameObject()->GetComponent<GPoolResID>();
      // Adds 1 or 0. Only direct children count, and activeSelf is used so that an active object
      // under an inactive parent is not taken for a parked one.
      n += resId && resId->id() == id && !c->gameObject()->activeSelf();
    }
    return n;
  }
};

TEST_F(PoolTest, FirstAddCreatesElevenAndReturnsOneUnderTheParent) {
  eng::GameObject* level = eng::GameObject::Create("Level");
  // The offset tells world placement from local: keeping world x at 1 makes the local x -4, while
  // keeping the local x would put the ball at 6.
  level->transform().SetLocalPosition({5, 0, 0});

  eng::GameObject* ball = GPoolManager::Inst()->Add(kBall, &level->transform(), true);
  ASSERT_NE(ball, nullptr) << eng::Templates::LastError();
  EXPECT_EQ(ball->transform().parent(), &level->transform());
  EXPECT_TRUE(ball->activeInHierarchy());
  ASSERT_NE(ball->GetComponent<GPoolResID>(), nullptr);
  EXPECT_EQ(ball->GetComponent<GPoolResID>()->id(), kBall);
  // Re-parenting keeps the template's world placement.
  EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(ball->transform().position().y, 2.0f, 1e-5f);

  EXPECT_EQ(ParkedUnder(managerNode(), kBall), 10);
  EXPECT_EQ(GPoolManager::Inst()->FindPool(kBall)->queuedCount(), 10u);
  // Each object is a whole template instance: 11 x (root + 2 children), plus the two nodes.
  EXPECT_EQ(eng::Engine::Get().objectCount(), 11u * 3u + 2u);

  // With show off the object comes back inactive, still under the asked parent.
  eng::GameObject* hidden = GPoolManager::Inst()->Add(kBall, &level->transform(), false);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->transform().parent(), &level->transform());
  EXPECT_FALSE(hidden->activeSelf());
  // The second object comes from the queue, 10 - 1 = 9, so nothing is created.
  EXPECT_EQ(GPoolManager::Inst()->FindPool(kBall)->queuedCount(), 9u);
}

TEST_F(PoolTest, MissingTemplateAnswersNoneAndLeavesAnEmptyPool) {
  // Counted before Inst, because the manager's own node is the one object the test allows for.
  size_t before = eng::Engine::Get().objectCount();
  GPoolManager::Inst();
  EXPECT_EQ(GPoolManager::Inst()->Add("Prefabs/Test/Nothing", nullptr, true), nullptr);
  EXPECT_EQ(GPoolManager::Inst()->Add("Prefabs/Test/Nothing", nullptr, true), nullptr);
  // The failed Add still registers a pool under the id, so FindPool alone does not show that a
  // template exists.
  ASSERT_NE(GPoolManager::Inst()->FindPool("Prefabs/Test/Nothing"), nullptr);
  EXPECT_EQ(GPoolManager::Inst()->FindPool("Prefabs/Test/Nothing")->queuedCount(), 0u);
  EXPECT_EQ(eng::Engine::Get().objectCount(), before + 1);  // only the manager's node
  int lines = 0;
  for (auto& l : logLines) lines += l.find("Prefabs/Test/Nothing") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(PoolTest, PreLoadParksOnePerFrameStartingAtOnce) {
  GPoolManager::Inst()->PreLoad(kBall, 3, nullptr);
  mf::GPool* pool = GPoolManager::Inst()->FindPool(kBall);
  ASSERT_NE(pool, nullptr);
  // The first object is parked inside the PreLoad call itself; each of the next two needs a frame.
  EXPECT_EQ(pool->queuedCount(), 1u);
  Frames(1);
  EXPECT_EQ(pool->queuedCount(), 2u);
  Frames(1);
  EXPECT_EQ(pool->queuedCount(), 3u);
  // Frames beyond the requested count show that the preloading stops at 3.
  Frames(3);
  EXPECT_EQ(pool->queuedCount(), 3u);
  EXPECT_EQ(ParkedUnder(managerNode(), kBall), 3);

  GPoolManager::Inst()->PreLoad("Prefabs/Test/Other", 0, nullptr);
  EXPECT_EQ(GPoolManager::Inst()->FindPool("Prefabs/Test/Other")->queuedCount(), 0u);
}

TEST_F(PoolTest, GiveBackParksUnderTheGivenParentOrTheManagersNode) {
  struct Case {
    const char* name;
    bool withPopup;
    bool destroyPopup;
    bool expectPopup;
  };
  const Case cases[] = {
      {"no parent", false, false, false},
      {"popup root", true, false, true},
      {"destroyed parent", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new manager and pool, so the popup and the manager's node have to be
    // obtained after this call.
    eng::Engine::Reset();
    eng::GameObject* popup = eng::GameObject::Create("Popup");
    // Parks the full count within the call, so no frame has to run before the object is taken.
    GPoolManager::Inst()->PreLoad_noCoroutine(kBall, 1, nullptr);
    eng::GameObject* ball = GPoolManager::Inst()->Add(kBall, nullptr, true);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(GPoolManager::Inst()->FindPool(kBall)->queuedCount(), 0u);  // taken, no growth
    ball->transform().SetPosition({3, -4, 0});
    // No frame runs between this and the give-back, so Delete receives the transform of an object
    // destroyed in the same frame and has to fall back to the manager's node.
    if (c.destroyPopup) eng::Destroy(popup);

    GPoolManager::Inst()->Delete(ball, c.withPopup ? &popup->transform() : nullptr);
    eng::Transform* expected = c.expectPopup ? &popup->transform() : &managerNode();
    EXPECT_EQ(ball->transform().parent(), expected);
    EXPECT_FALSE(ball->activeSelf());

    // Taken again, it stands where it was given back.
    eng::GameObject* again = GPoolManager::Inst()->Add(kBall, nullptr, true);
    EXPECT_EQ(again, ball);
    // Both parking and taking keep the world position, so a caller that needs another place must
    // set it after Add.
    EXPECT_NEAR(again->transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(again->transform().position().y, -4.0f, 1e-5f);
  }
}

TEST_F(PoolTest, ParkedObjectsDestroyedWithTheirParentAreSkipped) {
  eng::GameObject* popup = eng::GameObject::Create("Popup");
  GPoolManager::Inst()->PreLoad_noCoroutine(kBall, 2, &popup->transform());
  EXPECT_EQ(ParkedUnder(popup->transform(), kBall), 2);
  eng::Destroy(popup);
  // Lets the destruction run its course, with both queue entries still referring to the popup's
  // children.
  Frames(1);

  eng::GameObject* ball = GPoolManager::Inst()->Add(kBall, nullptr, true);
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->activeSelf());
  // The two dead entries are dropped and not counted: eleven are created, one is handed out and 10
  // remain, not 12.
  EXPECT_EQ(GPoolManager::Inst()->FindPool(kBall)->queuedCount(), 10u);  // created anew, grown by 10
}

TEST_F(PoolTest, GiveBackOfAnObjectThePoolDidNotCreateChangesNothing) {
  eng::GameObject* level = eng::GameObject::Create("Level");
  eng::GameObject* stranger = eng::GameObject::Create("Stranger", &level->transform());
  // The object carries no pool id, so the call is refused before anything changes. A null parent
  // would otherwise have moved it to the manager's node.
  GPoolManager::Inst()->Delete(stranger, nullptr);
  EXPECT_EQ(stranger->transform().parent(), &level->transform());
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_TRUE(LogHas("Stranger"));
}

TEST_F(PoolTest, DoubleGiveBackQueuesTheSameObjectTwice) {
  GPoolManager::Inst()->PreLoad_noCoroutine(kBall, 1, nullptr);
  eng::GameObject* screen = GPoolManager::Inst()->Add(kBall, nullptr, true);
  GPoolManager::Inst()->Delete(screen, nullptr);
  GPoolManager::Inst()->Delete(screen, nullptr);  // the HUD's restart gives a parked screen back again
  // The queue counts entries, not distinct objects: preloading makes 1, taking leaves 0, and two
  // give-backs make 2.
  EXPECT_EQ(GPoolManager::Inst()->FindPool(kBall)->queuedCount(), 2u);
  EXPECT_EQ(GPoolManager::Inst()->Add(kBall, nullptr, true), screen);
  // Both entries hold the same pointer, so after a double give-back two takers share one object.
  EXPECT_EQ(GPoolManager::Inst()->Add(kBall, nullptr, true), screen);
  EXPECT_EQ(GPoolManager::Inst()->FindPool(kBall)->queuedCount(), 0u);
}

}  // namespace
