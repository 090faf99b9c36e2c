// What the player sees of a bottle, on fixture level 3 of tests/fixtures/hangs (a real
// bottle for 1 ball and a fake one), and what counts into it (fixture level 5): the mouth stays open until the bottle
// is full, then the lid comes on and is solid; the missing count stands on an opaque plate that reads at 4.5:1 or
// better whatever the background; a fake bottle has a dark collar; a bottle that reaches the floor goes off in a
// visible burst of glass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_label_3d.h"
#include "pieces/bowl.h"
#include "tests/levels/hang_fixture.h"
#include "tests/support/contrast.h"

namespace mf::test {
namespace {

using BottleTest = HangMendTest;

eng::GameObject* Child(Bowl& bowl, const char* name) { return bowl.gameObject().FindChild(name); }

class BottleLook : public BottleTest {
 protected:
  void SetUp() override {
    BottleTest::SetUp();
    StartLevel(3);
    ASSERT_NE(level(), nullptr);
    Frames(3);  // the level makes its bottles before its first frame, they set up before theirs
    ASSERT_EQ(level()->bowlList.size(), 2u);
    real = level()->bowlList[0].get();
    fake = level()->bowlList[1].get();
    ASSERT_NE(real, nullptr);
    ASSERT_NE(fake, nullptr);
  }
  eng::TextLabel3D* LabelOf(Bowl& b) {
    // The label hangs beside the bottle (under the level) so it stays put as the bottle sinks.
    for (auto* l : level()->gameObject().GetComponentsInChildren<eng::TextLabel3D>(true))
      if (glm::length(l->transform().position() - b.transform().position()) < 4.0f) return l;
    return nullptr;
  }
  Bowl* real = nullptr;
  Bowl* fake = nullptr;
};

TEST_F(BottleLook, TheMouthIsOpenUntilTheBottleIsFullThenTheLidIsOnAndSolid) {
  eng::GameObject* lid = Child(*real, "Cap");
  ASSERT_NE(lid, nullptr);
  EXPECT_FALSE(lid->activeSelf());
  ASSERT_NE(Child(*real, "Collar"), nullptr);
  EXPECT_TRUE(Child(*real, "Collar")->activeInHierarchy());
  real->OnMoveDown();
  EXPECT_TRUE(real->isFilled);
  EXPECT_TRUE(lid->activeInHierarchy());
  auto* solid = lid->GetComponentInChildren<eng::BoxCollider>();
  ASSERT_NE(solid, nullptr);
  EXPECT_FALSE(solid->isTrigger);
  EXPECT_TRUE(solid->gameObject().tag().empty()) << "a ball on the lid is not in the bottle";
  // Its roof falls away to both sides, so a ball dropped on it rolls off.
  EXPECT_GT(std::abs(solid->transform().rotation().z), 0.01f);
  // A ball dropped on the full bottle stays above the lid.
  Frames(2);
  glm::vec3 mouth = real->transform().position();
  auto hits = eng::Physics::OverlapSphere(mouth + glm::vec3(0.0f, 0.1f, 0.0f), 0.2f);
  EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [&](eng::Collider* c) { return c == solid; }));
}

TEST_F(BottleLook, TheCountStandsOnAnOpaquePlateThatReadsOnEveryBackground) {
  eng::TextLabel3D* label = LabelOf(*real);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "1");
  eng::GameObject* plate = label->gameObject().FindChild("Plate");
  ASSERT_NE(plate, nullptr);
  EXPECT_TRUE(plate->activeInHierarchy());
  auto* r = plate->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->currentMaterial(), nullptr);
  const eng::Material& m = *r->currentMaterial();
  EXPECT_EQ(m.shading, "unlit") << "no light or shade changes the plate's colour";
  EXPECT_FLOAT_EQ(m.color.a, 1.0f) << "no background shows through";
  eng::Color shown = m.color;
  shown.r *= r->color.r, shown.g *= r->color.g, shown.b *= r->color.b;
  EXPECT_GE(Contrast(label->color(), shown), 4.5);
  // The plate stands between the bottle and the digits, and is wider than them.
  EXPECT_LT(plate->transform().position().z, label->transform().position().z);
  EXPECT_GT(plate->transform().lossyScale().x, label->fontSize());

  real->OnMoveDown();
  EXPECT_EQ(label->text(), "");
  EXPECT_FALSE(plate->activeInHierarchy()) << "no empty plate on a full bottle";
  eng::TextLabel3D* fakeLabel = LabelOf(*fake);
  ASSERT_NE(fakeLabel, nullptr);
  EXPECT_FALSE(fakeLabel->gameObject().FindChild("Plate")->activeInHierarchy());
}

TEST_F(BottleLook, AFakeBottleHasADarkCollarAndAnOpenMouth) {
  auto* collar = Child(*fake, "Collar")->GetComponent<eng::MeshRenderer>();
  auto* realCollar = Child(*real, "Collar")->GetComponent<eng::MeshRenderer>();
  ASSERT_NE(collar, nullptr);
  ASSERT_NE(realCollar, nullptr);
  EXPECT_TRUE(fake->gameObject().activeInHierarchy());
  EXPECT_EQ(collar->currentMaterial(), eng::Material::Load("Model/mFakeBottle").get());
  EXPECT_GT(Contrast(collar->currentMaterial()->color, realCollar->currentMaterial()->color), 3.0);
  EXPECT_FALSE(Child(*fake, "Cap")->activeSelf());
  EXPECT_TRUE(fake->isFilled);
}

TEST_F(BottleLook, ABottleThatReachesTheFloorGoesOffInABurstOfGlass) {
  const glm::vec3 at = real->transform().position();
  real->SetIsOnFloor(true);
  EXPECT_FALSE(real->gameObject().activeSelf());
  eng::ParticleSystem* shards = nullptr;
  for (auto* ps : level()->gameObject().GetComponentsInChildren<eng::ParticleSystem>())
    if (ps->gameObject().name() == "Shards") shards = ps;
  ASSERT_NE(shards, nullptr) << "no burst where the bottle was";
  Frames(3);
  EXPECT_TRUE(shards->isPlaying());
  EXPECT_GT(shards->particleCount(), 20u);
  EXPECT_LT(glm::length(shards->transform().position() - at), 3.0f);
  Frames(120);
  EXPECT_FALSE(shards->gameObject().activeInHierarchy()) << "the burst went back to the pool";
}

// Fixture level 5: one small ball falls down the outside of the bottle, brushing its glass.
TEST_F(BottleTest, ABallBrushingTheOutsideOfABottleIsNotCountedIntoIt) {
  StartLevel(5);
  ASSERT_NE(level(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, 10.0f));
  Bowl* bottle = level()->bowlList.at(0).get();
  ASSERT_NE(bottle, nullptr);
  EXPECT_EQ(bottle->GetCnt(), 0);
  EXPECT_EQ(gm->state(), GameManager::eState::Fail);
  Ball* ball = level()->gameObject().GetComponentInChildren<Ball>();
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->IsOnFloor);
  EXPECT_FALSE(ball->IsInBowl());
}

}  // namespace
}  // namespace mf::test
