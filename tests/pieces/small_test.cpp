// The small scene behaviours: effects that give themselves back to the pool, billboards,
// and the game's own templates of this area loading cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "engine/text/text_label_3d.h"
#include "foundation/pool.h"
#include "pieces/bowl.h"
#include "pieces/particle_call_back.h"
#include "pieces/pin.h"
#include "pieces/stick.h"
#include "pieces/ui_billboard.h"
#include "tests/pieces/pieces_b_fixture.h"

namespace mf::test {
namespace {

using SmallBehaviourTest = PiecesBTest;

TEST_F(SmallBehaviourTest, AnEffectGivesItselfBackToThePoolWhenItsParticlesStop) {
  // "Fx Quiet" is stored without a stop callback: the component asks for it.
  for (std::string id :
       {"Prefabs/Fx/Fx Emoji 1", "Prefabs/Fx/Fx Emoji 5", "Prefabs/Fx/Fx BallDestroy", "Prefabs/Fx/Fx Quiet"}) {
    SCOPED_TRACE(id);
    eng::Engine::Reset();
    GPoolManager* pool = GPoolManager::Inst();
    eng::Transform* stage = &eng::GameObject::Create("Stage")->transform();
    eng::Ref<eng::GameObject> fx(pool->Add(id, stage, true));
    ASSERT_TRUE(fx);
    ASSERT_EQ(pool->FindPool(id)->queuedCount(), 10u);
    auto* ps = fx->GetComponentInChildren<eng::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    Frames(1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0u);
    ASSERT_TRUE(RunUntil([&] { return !fx->activeSelf(); }, 5.0f));
    EXPECT_EQ(fx->transform().parent(), &pool->transform());
    EXPECT_EQ(pool->FindPool(id)->queuedCount(), 11u);
    // It comes round again at the back of the queue, and plays and returns once more.
    eng::GameObject* again = nullptr;
    for (int i = 0; i < 11; ++i) again = pool->Add(id, stage, true);
    ASSERT_EQ(again, fx.get());
    Frames(1);
    EXPECT_TRUE(ps->isPlaying());
    ASSERT_TRUE(RunUntil([&] { return !fx->activeSelf(); }, 5.0f));
    EXPECT_EQ(fx->transform().parent(), &pool->transform());
  }
}

TEST_F(SmallBehaviourTest, ABillboardTakesItsTargetsOrientationUntilTheTargetIsGone) {
  eng::GameObject* target = eng::GameObject::Create("Camera Rig");
  target->transform().SetLocalEulerAngles({20.0f, -35.0f, 10.0f});
  eng::GameObject* holder = eng::GameObject::Create("Holder");
  holder->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  eng::GameObject* label = eng::GameObject::Create("Label", &holder->transform());
  auto* billboard = label->AddComponent<UIBillboard>();
  billboard->m_tmTarget = target;
  auto same = [](const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; };

  Frames(1);
  EXPECT_TRUE(same(label->transform().rotation(), target->transform().rotation()));
  target->transform().SetLocalEulerAngles({-10.0f, 60.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(same(label->transform().rotation(), target->transform().rotation()));

  glm::quat last = label->transform().rotation();
  eng::Destroy(target);
  Frames(3);
  EXPECT_TRUE(same(label->transform().rotation(), last));
}

TEST_F(SmallBehaviourTest, WithoutATargetABillboardLeavesItsNodeAlone) {
  eng::GameObject* label = eng::GameObject::Create("Label");
  label->AddComponent<UIBillboard>();
  label->transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  glm::quat before = label->transform().rotation();
  Frames(2);
  EXPECT_GT(std::abs(glm::dot(before, label->transform().rotation())), 0.9999f);
}

// The game's templates of this area build without errors and every material they name exists.
TEST_F(SmallBehaviourTest, TheGamesPinBottleAndEmojiTemplatesLoadCleanly) {
  eng::Resources::SetAssetsDir(DefaultAssets());
  eng::Resources::ClearCache();
  const std::vector<std::string> paths = {"Prefabs/Bowl/Bowl 0",   "Prefabs/Pieces/Pin",    "Prefabs/Fx/Fx Emoji",
                                          "Prefabs/Fx/Fx Emoji 1", "Prefabs/Fx/Fx Emoji 2", "Prefabs/Fx/Fx Emoji 3",
                                          "Prefabs/Fx/Fx Emoji 4", "Prefabs/Fx/Fx Emoji 5"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    logLines.clear();
    eng::GameObject* go = eng::Templates::Instantiate(path);
    ASSERT_NE(go, nullptr) << eng::Templates::LastError();
    // Hidden skins have not loaded theirs yet: load each by its path.
    for (auto* r : go->GetComponentsInChildren<eng::MeshRenderer>(true))
      EXPECT_NE(eng::Material::Load(r->materialPath), nullptr) << r->gameObject().name();
    for (auto* r : go->GetComponentsInChildren<eng::ParticleSystemRenderer>(true))
      EXPECT_NE(eng::Material::Load(r->materialPath), nullptr) << r->gameObject().name();
    EXPECT_TRUE(logLines.empty()) << logLines.front();
  }
}

// What the floor and the balls rely on: a solid collider tagged "Bowl" on the bottle's own
// object, a kinematic body, a label and a cap; and a pin with seven stick skins.
TEST_F(SmallBehaviourTest, TheBottleAndPinTemplatesHaveTheStructureThePiecesRelyOn) {
  eng::Resources::SetAssetsDir(DefaultAssets());
  eng::Resources::ClearCache();
  eng::GameObject* bottle = eng::Templates::Instantiate("Prefabs/Bowl/Bowl 0");
  ASSERT_NE(bottle, nullptr);
  EXPECT_EQ(bottle->tag(), "Bowl");
  ASSERT_NE(bottle->GetComponent<Bowl>(), nullptr);
  EXPECT_TRUE(bottle->GetComponent<Bowl>()->bottleCap);
  auto colliders = bottle->GetComponents<eng::Collider>();
  ASSERT_FALSE(colliders.empty());
  for (auto* c : colliders) EXPECT_FALSE(c->isTrigger);
  ASSERT_NE(bottle->GetComponent<eng::Rigidbody>(), nullptr);
  EXPECT_TRUE(bottle->GetComponent<eng::Rigidbody>()->isKinematic);
  EXPECT_NE(bottle->GetComponentInChildren<eng::TextLabel3D>(), nullptr);

  eng::GameObject* pin = eng::Templates::Instantiate("Prefabs/Pieces/Pin");
  ASSERT_NE(pin, nullptr);
  ASSERT_NE(pin->GetComponent<Pin>(), nullptr);
  EXPECT_NE(pin->GetComponent<eng::Collider>(), nullptr);
  ASSERT_EQ(pin->transform().childCount(), 7u);
  for (size_t k = 0; k < 7; ++k) {
    eng::GameObject* skin = pin->transform().child(k)->gameObject();
    EXPECT_NE(skin->GetComponent<Stick>(), nullptr) << k;
    EXPECT_NE(skin->FindChild("pPinCylinder"), nullptr) << k;
  }
}

}  // namespace
}  // namespace mf::test
