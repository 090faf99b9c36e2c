// The engine's object model: hook order, activation, deferred destruction, refs, lookups.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/short_text.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::test::EngineTest;

// Where recorders write. It is null outside a CoreTest, and Note then drops the event.
std::vector<std::string>* g_events = nullptr;

// Logs every hook as "id:hook". The id is read when the hook runs, so one assigned after
// AddComponent shows only in later hooks; Awake and OnEnable have already been logged as "r".
class Recorder : public eng::Component {
 public:
  std::string id = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& hook) {
    if (g_events) g_events->push_back(id + ":" + hook);
  }
};

class CoreTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_events = &events;
  }
  void TearDown() override {
    // Cleared before the base teardown, so hooks run by that teardown leave the list alone.
    g_events = nullptr;
    EngineTest::TearDown();
  }
  std::vector<std::string> events;
};

TEST_F(CoreTest, HooksRunInOrderAndStartWaitsForTheNextFrame) {
  auto* go = eng::GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));  // Start never inside the creating call
  Frames(1);
  // A single frame runs Start and then goes on to Update and LateUpdate for the same component.
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(CoreTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : eng::Component {
    bool done = false;
    void Update() override {
      // Spawns once; otherwise the second frame would add another recorder and its hooks to the
      // list.
      if (done) return;
      done = true;
      auto* r = eng::GameObject::Create("late")->AddComponent<Recorder>();
      r->id = "late";
    }
  };
  eng::GameObject::Create("s")->AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));  // its id is set after creation
  Frames(1);
  // Entries 0 and 1 are the hooks from creation, so the second frame's Start is entry 2, now under
  // the new id.
  EXPECT_EQ(events[2], "late:Start");
  EXPECT_EQ(events[3], "late:Update");
}

TEST_F(CoreTest, InactiveObjectAwakesAtFirstActivation) {
  auto* parent = eng::GameObject::Create("p");
  parent->SetActive(false);
  auto* child = eng::GameObject::Create("c", &parent->transform());
  // Under an inactive parent even Awake is held back, though the child's own flag is on.
  // Activating the parent releases Awake and OnEnable together.
  child->AddComponent<Recorder>();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(events.back(), "r:OnDisable");
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by its parent; only the combined state changes.
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(CoreTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenCompareAbsent) {
  auto* go = eng::GameObject::Create("a");
  auto* child = eng::GameObject::Create("child", &go->transform());
  auto* r = child->AddComponent<Recorder>();
  eng::Ref<eng::GameObject> ref(go);
  eng::Ref<Recorder> cref(r);
  // Gets Start and the first Update out of the way, so that after the clear only hooks caused by
  // the destruction are logged.
  Frames(1);
  events.clear();
  eng::Destroy(go);
  EXPECT_TRUE(ref);                       // still there until the frame ends
  EXPECT_FALSE(go->activeInHierarchy());  // but inactive from the call on
  EXPECT_EQ(eng::Engine::Get().FindObjectOfType<Recorder>(), nullptr);
  // Going inactive through Destroy does not run OnDisable at once. It comes with OnDestroy during
  // the next frame, also for components on children of the destroyed object.
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(events, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));  // no Update once destroyed
}

TEST_F(CoreTest, ReparentingKeepsWorldPlacement) {
  auto* a = eng::GameObject::Create("a");
  a->transform().SetLocalPosition({1, 2, 3});
  a->transform().SetLocalScale(glm::vec3(2.0f));
  a->transform().SetLocalEulerAngles({0, 0, 90});
  auto* b = eng::GameObject::Create("b");
  b->transform().SetPosition({5, 5, 0});
  // With true, the local values are recomputed to hold the world placement. Under a parent at (1,
  // 2, 3), turned 90 degrees about Z and scaled by 2, world (5, 5, 0) becomes local (1.5, -2,
  // -1.5) at scale 0.5.
  b->transform().SetParent(&a->transform(), true);
  glm::vec3 p = b->transform().position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(b->transform().lossyScale().x, 1.0f, 1e-4);
  // With false, those local numbers stay and are now read as world values, so the object moves.
  b->transform().SetParent(nullptr, false);  // keep local instead
  EXPECT_NE(b->transform().position(), p);
}

TEST_F(CoreTest, LookupsByPathTagAndType) {
  auto* root = eng::GameObject::Create("Canvas");
  auto* popup = eng::GameObject::Create("Popup", &root->transform());
  auto* inner = eng::GameObject::Create("Viewport", &popup->transform());
  auto* content = eng::GameObject::Create("Content", &inner->transform());
  content->AddComponent<Recorder>()->id = "content";
  EXPECT_EQ(root->FindChild("Popup/Viewport/Content"), content);
  EXPECT_EQ(root->FindChild("Popup/Nope"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>()->id, "content");
  // The upward search includes the object it starts from.
  EXPECT_EQ(content->GetComponentInParent<Recorder>()->id, "content");
  // Switching off the middle object hides Content from the default searches although its own flag
  // is still on. Passing true includes inactive objects.
  inner->SetActive(false);
  EXPECT_EQ(eng::Engine::Get().FindObjectOfType<Recorder>(), nullptr);  // inactive ones are never found
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(CoreTest, PersistentObjectsSurviveSceneChanges) {
  auto* keep = eng::GameObject::Create("keep");
  keep->MarkPersistent();
  // Refs are used because they can be tested after their object is gone; a raw pointer to the
  // dropped object could not.
  eng::Ref<eng::GameObject> keepRef(keep), dropRef(eng::GameObject::Create("drop"));
  eng::Resources::SetAssetsDir(mf::test::Fixtures("engine"));
  ASSERT_TRUE(eng::Engine::Get().LoadScene("Tiny"));
  Frames(1);
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(dropRef);
  EXPECT_EQ(eng::Engine::Get().activeScene().name(), "Tiny");
}

TEST_F(CoreTest, BackgroundSceneLoadWaitsAtNinetyPercentUntilAllowed) {
  eng::Resources::SetAssetsDir(mf::test::Fixtures("engine"));
  auto load = eng::Engine::Get().LoadSceneAsync("Tiny");
  ASSERT_TRUE(load);
  // Cleared before any frame runs, so the load cannot activate the scene first. Twenty frames then
  // show that it holds at 0.9 instead of finishing late.
  load->allowSceneActivation = false;
  Frames(20);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_NE(eng::Engine::Get().activeScene().name(), "Tiny");
  load->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(eng::Engine::Get().activeScene().name(), "Tiny");
}

TEST_F(CoreTest, TimeScaleScalesDeltaButNotUnscaled) {
  auto& t = eng::Engine::Get().time();
  t.timeScale = 0.5f;
  Frames(60);
  // Sixty frames add up to one unscaled second, a step of 1/60. At half scale that gives 0.5
  // seconds in all and a delta of 1/120.
  EXPECT_NEAR(t.time, 0.5, 1e-6);
  EXPECT_NEAR(t.unscaledTime, 1.0, 1e-6);
  EXPECT_NEAR(t.deltaTime, 1.0f / 120.0f, 1e-7);
}

TEST(RandomTest, RangesAndSeeding) {
  eng::Random::Seed(3);
  int a = eng::Random::Range(0, 1000);
  // Seeding again with the same value must repeat the first draw.
  eng::Random::Seed(3);
  EXPECT_EQ(eng::Random::Range(0, 1000), a);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    int v = eng::Random::Range(1, 6);
    ASSERT_GE(v, 1);
    // Whole numbers from Range(1, 6) are 1 to 5, while the float form may return its upper end.
    // With 2000 draws, never seeing a 5 is practically impossible, so sawTop proves the top value
    // is reachable.
    ASSERT_LT(v, 6);  // exclusive upper end
    float f = eng::Random::Range(0.3f, 0.6f);
    ASSERT_GE(f, 0.3f);
    ASSERT_LE(f, 0.6f);
    sawTop = sawTop || v == 5;
    glm::vec3 p = eng::Random::InsideUnitSphere();
    ASSERT_LE(glm::dot(p, p), 1.0f);
  }
  EXPECT_TRUE(sawTop);
  // An empty range returns its lower bound.
  EXPECT_EQ(eng::Random::Range(4, 4), 4);
}

// Values from outside echoed in a message: one line however they are made, and a readable length.
TEST(ShortTextTest, KeepsEchoedValuesOnOneShortLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  // The limit is 60 bytes as shown, escapes included, while the count in the tail is the input's
  // length in bytes: 59 letters, a two-byte letter and "zz" make 63. That letter straddles the
  // limit and is kept whole, giving 61 bytes before the dots. The text with control characters
  // passes its length, 8, because a zero byte would otherwise end it.
  const Case cases[] = {
      {"plain", "ready", "ready"},
      {"a line break forging a line", "x\nerror: forged", "x\\nerror: forged"},
      {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
      {"other control characters", std::string("n\0l\x1b[2J\x7f", 8), "n\\x00l\\x1B[2J\\x7F"},
      {"just at the limit", std::string(60, 'a'), std::string(60, 'a')},
      {"long", std::string(120000, 'a'), std::string(60, 'a') + "... (120000 characters)"},
      {"a letter at the cut stays whole", std::string(59, 'a') + "\xC3\xA9" + "zz",
       std::string(59, 'a') + "\xC3\xA9" + "... (63 characters)"},
      {"escapes count towards the limit", std::string(40000, '\n'),
       [] {
         // Each line break is shown as two characters, so 30 of them fill the limit of 60, while
         // the tail still counts all 40000.
         std::string s;
         for (int i = 0; i < 30; ++i) s += "\\n";
         return s + "... (40000 characters)";
       }()},
      // Not UTF-8: cut a letter's worth past the limit, not at the end of the run.
      {"bytes that never end a letter", std::string(100000, '\x80'),
       std::string(63, '\x80') + "... (100000 characters)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eng::ShortText(c.text), c.shown);
  }
}

}  // namespace
