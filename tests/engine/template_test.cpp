// Templates: nested instances, overrides, node references and the errors of broken files.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/resources/registry.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "tests/support/engine_fixture.h"

namespace {

struct Widget : eng::Component {
  enum class EKind { Small, Big };
  int count = 0;
  float speed = 1.0f;
  std::string label;
  EKind kind = EKind::Small;
  eng::Ref<eng::GameObject> target;
  std::vector<int> list;
  bool awakeSawCount = false;
  void Awake() override { awakeSawCount = count != 0; }
};

}  // namespace

MF_ENUM_NAMES(Widget::EKind, "Small", "Big");
MF_REGISTER_COMPONENT(Widget, eng::Field("count", &Widget::count), eng::Field("speed", &Widget::speed),
                      eng::Field("label", &Widget::label), eng::Field("kind", &Widget::kind),
                      eng::Field("target", &Widget::target), eng::Field("list", &Widget::list));

namespace {

class TemplateTest : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetAssetsDir(mf::test::Fixtures("engine"));
  }
};

TEST_F(TemplateTest, NestedInstanceWithOverridesAndReferences) {
  eng::GameObject* go = eng::Templates::Instantiate("Fixtures/Outer");
  ASSERT_NE(go, nullptr) << eng::Templates::LastError();
  eng::GameObject* inner = go->FindChild("Renamed");
  ASSERT_NE(inner, nullptr);
  auto* w = inner->GetComponent<Widget>();
  EXPECT_EQ(w->count, 5);        // from the override
  EXPECT_EQ(w->label, "inner");  // from the inner template
  EXPECT_EQ(w->kind, Widget::EKind::Big);
  EXPECT_TRUE(w->awakeSawCount);                        // fields are set before any hook runs
  EXPECT_EQ(w->target.get(), inner->FindChild("Tip"));  // a path inside the inner template
  auto* outerW = go->GetComponent<Widget>();
  EXPECT_EQ(outerW->target.get(), inner->FindChild("Tip"));  // a path from the outer root
  EXPECT_FLOAT_EQ(inner->transform().localPosition().x, 2.0f);
  EXPECT_FALSE(go->FindChild("Hidden")->activeSelf());
}

TEST_F(TemplateTest, LookupIgnoresLetterCase) { EXPECT_NE(eng::Templates::Instantiate("fixtures/INNER"), nullptr); }

struct BrokenCase {
  const char* file;
  const char* expected;  // part of the one error line
};

// Test names and failure messages show the file, never the case's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.file; }

class BrokenTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplateTest, AnswersAbsentWithOneLineNamingFileAndPath) {
  size_t before = eng::Engine::Get().objectCount();
  EXPECT_EQ(eng::Templates::Instantiate(std::string("Fixtures/") + GetParam().file), nullptr);
  EXPECT_NE(eng::Templates::LastError().find(GetParam().expected), std::string::npos) << eng::Templates::LastError();
  EXPECT_NE(eng::Templates::LastError().find(GetParam().file), std::string::npos);
  EXPECT_EQ(eng::Engine::Get().objectCount(), before);  // nothing half-built is left behind
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplateTest,
    ::testing::Values(BrokenCase{"BadComponent", "/children/0/components/0/type: unknown component \"Nope\""},
                      BrokenCase{"BadField", "/components/0/colour: unknown field"},
                      BrokenCase{"BadType", "/components/0/count: expected an integer, got a text"},
                      BrokenCase{"BadEnum", "/components/0/kind: unknown value \"Huge\""},
                      BrokenCase{"BadRef", "/components/0/target: no node \"Missing/Node\""},
                      BrokenCase{"BadJson", "not valid JSON"}));

TEST_F(TemplateTest, MissingTemplateAnswersAbsent) {
  EXPECT_EQ(eng::Templates::Instantiate("Fixtures/DoesNotExist"), nullptr);
  EXPECT_FALSE(eng::Templates::Exists("Fixtures/DoesNotExist"));
}

}  // namespace

namespace {

// Looks for the scene's "Canvas" in its creation hook.
struct CanvasProbe : eng::Component {
  static inline bool sawCanvas = false;
  void Awake() override {
    sawCanvas = false;
    for (auto* root : eng::Engine::Get().activeScene().roots()) sawCanvas = sawCanvas || root->name() == "Canvas";
  }
};

}  // namespace

MF_REGISTER_COMPONENT(CanvasProbe);

namespace {

TEST_F(TemplateTest, SceneObjectsAllExistBeforeAnyCreationHookRuns) {
  ASSERT_TRUE(eng::Engine::Get().LoadScene("ProbeFirst"));  // the probe stands before the canvas
  EXPECT_TRUE(CanvasProbe::sawCanvas);
}

}  // namespace
