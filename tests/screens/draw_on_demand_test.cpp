// Drawing on demand, on the real game headless with a backend that only counts: once a
// level's balls have come to rest nothing is drawn at all, and pulling a pin (or anything
// else that changes the picture) draws again at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_then.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_pointer.h"
#include "engine/render/render_system.h"
#include "engine/store/store.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "pieces/pin.h"
#include "screens/shop.h"
#include "screens/ui_level_clear.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

struct CountingBackend : eng::RenderBackend {
  int renders = 0;
  void Render(const eng::RenderFrame&) override { ++renders; }
  int drawCalls() const override { return 0; }
};

class DrawOnDemand : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    eng::RenderSystem::SetBackend(&backend);
    eng::RenderSystem::SetDrawOnDemand(true);
  }
  void TearDown() override {
    eng::RenderSystem::SetDrawOnDemand(false);
    eng::RenderSystem::SetBackend(nullptr);
    InGameTest::TearDown();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);
  }
  CountingBackend backend;
};

TEST_F(DrawOnDemand, ALevelAtRestDrawsNothingAndAPullDrawsAgain) {
  StoreLevel(2);  // past level 1's first-time guide, whose hand moves for as long as it shows
  AutoplayRequest req;
  req.level = 2;
  req.timeLimit = 8.0f;  // long enough for the balls to settle and sleep
  AutoplayResult r = PlayLevel(req);
  ASSERT_TRUE(r.ran) << r.error;
  ASSERT_EQ(GameManager::Inst()->state(), GameManager::eState::None);
  eng::Engine::Get().System<eng::RenderSystem>();  // the window's drawing (headless runs draw nothing)
  Frames(1);
  ASSERT_EQ(backend.renders, 1) << "the first frame is drawn";

  const int before = backend.renders;
  Frames(60);
  EXPECT_EQ(backend.renders, before) << "a second of a level at rest drew frames";
  const auto* render = eng::Engine::Get().FindSystem<eng::RenderSystem>();
  ASSERT_NE(render, nullptr);
  EXPECT_GE(render->framesSkipped(), 60);

  Level* lv = GameManager::Inst()->level();
  ASSERT_NE(lv, nullptr);
  auto pins = lv->gameObject().GetComponentsInChildren<Pin>(false);
  ASSERT_FALSE(pins.empty());
  glm::vec3 grab, dir;
  ASSERT_TRUE(PinPullPath(*pins.front(), grab, dir));
  eng::ScriptedPointer pointer;
  pointer.Press(grab).Move(grab + dir * 4.0f, 12).Release();
  const int atPull = backend.renders;
  pointer.Run(1.0f / 60.0f);
  Frames(10);
  EXPECT_GE(backend.renders - atPull, 10) << "the pin and the falling balls were not drawn";
}

TEST_F(DrawOnDemand, EveryFrameIsDrawnWhenItIsOff) {
  eng::RenderSystem::SetDrawOnDemand(false);
  StoreLevel(2);
  AutoplayRequest req;
  req.level = 2;
  req.timeLimit = 8.0f;
  ASSERT_TRUE(PlayLevel(req).ran);
  eng::Engine::Get().System<eng::RenderSystem>();
  const int before = backend.renders;
  Frames(30);
  EXPECT_EQ(backend.renders - before, 30);
}

// A popup that has finished coming in keeps still (any decoration settles after its entrance
// or is drawn at a low rate): over two seconds at rest, at most a tenth of the frames are drawn.
struct IdleScreenCase {
  const char* name;
  int level;
  std::vector<int> pulls;
  std::vector<std::string> then;
  std::function<eng::Component*()> screen;
};

TEST_F(DrawOnDemand, AnOpenPopupAtRestDrawsAtMostATenthOfTheFrames) {
  const IdleScreenCase cases[] = {
      {"shop", 2, {}, {"shop"}, [] { return Shop::Inst(); }},
      {"level clear", 1, {1}, {}, [] { return UILevelClear::Inst(); }},
  };
  for (const IdleScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Engine::Reset();
    eng::Store::DeleteAll();
    StoreLevel(c.level);
    AutoplayRequest req;
    req.level = c.level;
    req.pulls = c.pulls;
    req.timeLimit = 8.0f;
    AutoplayResult r = PlayLevel(req);
    ASSERT_TRUE(r.ran) << r.error;
    eng::Engine::Get().System<eng::RenderSystem>();
    const int opening = backend.renders;
    if (!c.then.empty()) {
      ASSERT_TRUE(PlayThen(c.then).ok);
    }
    Frames(300);  // the screen opens and comes in; the coins land
    eng::Component* screen = c.screen();
    ASSERT_TRUE(screen && screen->gameObject().activeInHierarchy()) << "the screen is not up";
    EXPECT_GT(backend.renders - opening, 10) << "its entrance was not drawn";
    const int before = backend.renders;
    Frames(120);
    EXPECT_LE(backend.renders - before, 12) << "the screen redraws while nothing but decoration moves";
  }
}

}  // namespace
}  // namespace mf::test
