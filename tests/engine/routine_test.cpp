// Routines (coroutines) and delayed calls by name.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::test::EngineTest;

// Exercises coroutines and calls made by name after a delay, using a component that records what
// ran. Routine bodies append to its list of steps, while the bound name "Ping" raises a counter,
// so each test advances frames and compares these records with what should have happened by then.
// A routine has to be started on a component, whose object's activity and lifetime then bear on
// it.
struct Host : eng::Component {
  std::vector<std::string> steps;
  int fired = 0;
  Host() {
    BindMethod("Ping", [this] { ++fired; });
  }
};

eng::Routine Steps(Host* h) {
  h->steps.push_back("first");
  co_await eng::NextFrame();
  h->steps.push_back("second");
  co_await eng::Seconds(0.5f);
  h->steps.push_back("after-half-second");
}

using RoutineTest = EngineTest;

TEST_F(RoutineTest, FirstStepRunsAtOnceThenNextFrameThenScaledSeconds) {
  auto* h = eng::GameObject::Create("h")->AddComponent<Host>();
  eng::Engine::Get().time().timeScale = 0.5f;
  h->StartRoutine(Steps(h));
  EXPECT_EQ(h->steps, (std::vector<std::string>{"first"}));
  Frames(1);
  EXPECT_EQ(h->steps.size(), 2u);
  Frames(59);  // 59 frames at half speed: 0.49 s of game time
  EXPECT_EQ(h->steps.size(), 2u);
  // At 1/60 s a frame and half speed, 61 frames make about 0.508 s; stopping at 60 would land
  // right on 0.5 s and leave the result to rounding.
  Frames(2);
  EXPECT_EQ(h->steps.back(), "after-half-second");
}

TEST_F(RoutineTest, UntilWaitsForItsCondition) {
  auto* h = eng::GameObject::Create("h")->AddComponent<Host>();
  bool go = false;
  // Host and flag are parameters, not captures: parameters are copied into the coroutine's frame,
  // while captures would die with this temporary lambda before the routine resumes.
  h->StartRoutine([](Host* host, bool* flag) -> eng::Routine {
    co_await eng::Until([flag] { return *flag; });
    host->steps.push_back("released");
  }(h, &go));
  Frames(5);
  EXPECT_TRUE(h->steps.empty());
  go = true;
  Frames(1);
  EXPECT_EQ(h->steps.size(), 1u);
}

TEST_F(RoutineTest, DeactivationAndStopEndRoutinesButDisablingDoesNot) {
  auto* go = eng::GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  auto counter = [](Host* host) -> eng::Routine {
    for (;;) {
      host->steps.push_back("tick");
      co_await eng::NextFrame();
    }
  };
  h->StartRoutine(counter(h));
  h->SetEnabled(false);  // a disabled component keeps its routines
  Frames(2);
  // One tick from the start itself, then one for each of the two frames.
  EXPECT_EQ(h->steps.size(), 3u);
  go->SetActive(false);
  go->SetActive(true);
  Frames(3);
  EXPECT_EQ(h->steps.size(), 3u);  // deactivation stopped it for good
  auto id = h->StartRoutine(counter(h));
  h->StopRoutine(id);
  Frames(2);
  // The fourth tick came from StartRoutine, before the stop.
  EXPECT_EQ(h->steps.size(), 4u);
}

TEST_F(RoutineTest, DelayedCallsFireWhileInactiveAndEndWithDestruction) {
  auto* go = eng::GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  h->Invoke("Ping", 1.0f);
  go->SetActive(false);
  Frames(59);
  EXPECT_EQ(h->fired, 0);
  Frames(1);
  EXPECT_EQ(h->fired, 1);

  h->Invoke("Ping", 0.5f);
  h->CancelInvoke("Ping");
  h->Invoke("Ping", 0.5f);
  // Taken while the component still lives, since the raw pointer must not be read after the
  // destruction.
  eng::Ref<Host> ref(h);
  eng::Destroy(go);
  Frames(60);
  EXPECT_FALSE(ref);  // destroyed before it was due: nothing fired, nothing crashed
}

TEST_F(RoutineTest, UnknownDelayedMethodLogsOneLine) {
  auto* h = eng::GameObject::Create("h")->AddComponent<Host>();
  h->Invoke("Nope", 0.0f);
  Frames(1);
  EXPECT_TRUE(LogHas("no method 'Nope'"));
}

}  // namespace
