// Effects: particle systems with their stop callback, and animation states played by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/fx/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::test::EngineTest;

// Counts stop callbacks; optionally parks its parent the way pooled effects do.
struct StopCounter : eng::Component {
  int stops = 0;
  bool parkParent = false;
  // Parking happens inside the callback, so the system's own object goes inactive while it is
  // still reporting its stop. parkParent needs an object that has a parent.
  void OnParticleSystemStopped() override {
    ++stops;
    if (parkParent) transform().parent()->gameObject()->SetActive(false);
  }
};

class FxTest : public EngineTest {
 protected:
  // Eight particles leave at once and none follow, as the rate is 0. They live 0.3 s (18 frames at
  // 60 a second) and the system runs 0.5 s (30 frames), so there is a gap in which it plays with
  // no particles left. The stop action stays at its default, and the tests rely on that default
  // calling back.
  eng::ParticleSystem* NewBurst(eng::Transform* parent = nullptr) {
    auto* go = eng::GameObject::Create("Particle", parent);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->duration = 0.5f;
    ps->burst = 8;
    ps->rate = 0.0f;
    ps->lifetime = 0.3f;
    return ps;
  }
};

TEST_F(FxTest, StopsAfterDurationAndCallsBackOnce) {
  eng::ParticleSystem* ps = NewBurst();
  auto* counter = ps->gameObject().AddComponent<StopCounter>();
  EXPECT_TRUE(ps->isPlaying());  // play on awake
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 8u);
  Frames(25);  // 0.45 s: particles are dead, but the duration is not over
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(counter->stops, 0);
  // 32 frames in all, about 0.53 s: just past the duration.
  Frames(5);
  EXPECT_FALSE(ps->isPlaying());
  // A further second of frames would show a callback that repeats.
  Frames(60);
  EXPECT_EQ(counter->stops, 1);

  ps->Play();  // a finished system plays again from the start
  EXPECT_TRUE(RunUntil([&] { return !ps->isPlaying(); }, 2.0f));
  EXPECT_EQ(counter->stops, 2);
}

// The effect is a child of the pooled root, and its callback switches the root off. Showing the
// root again must be enough to replay it: nothing here calls Play.
TEST_F(FxTest, PooledEffectParkedByItsCallbackReplaysWhenShownAgain) {
  auto* root = eng::GameObject::Create("Fx Emoji 1");
  eng::ParticleSystem* ps = NewBurst(&root->transform());
  auto* counter = ps->gameObject().AddComponent<StopCounter>();
  counter->parkParent = true;
  for (int use = 1; use <= 2; ++use) {
    // Changes nothing in the first round, where the root is already active; in the second it wakes
    // the parked effect.
    root->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(2);
    EXPECT_GT(ps->particleCount(), 0u);
    EXPECT_TRUE(RunUntil([&] { return !root->activeSelf(); }, 2.0f));
    // Time for a stray second callback to show up: the count must equal the number of uses
    // exactly.
    Frames(30);
    EXPECT_EQ(counter->stops, use);
  }
}

TEST_F(FxTest, LoopingRunsUntilStoppedAndStopActionNoneIsSilent) {
  eng::ParticleSystem* ps = NewBurst();
  auto* counter = ps->gameObject().AddComponent<StopCounter>();
  ps->loop = true;
  // At 20 a second and 0.3 s of life about six particles are in the air at a time, so some are
  // left after 120 frames, four times the duration.
  ps->rate = 20.0f;
  Frames(120);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0u);
  // Without an argument Stop only ends the emission. The system counts as playing, and holds back
  // its callback, until the last particle dies.
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());  // living particles finish their flight
  EXPECT_TRUE(RunUntil([&] { return !ps->isPlaying(); }, 1.0f));
  EXPECT_EQ(counter->stops, 1);

  ps->stopAction = eng::ParticleSystem::EStopAction::None;
  ps->Play();
  Frames(2);
  // With true the particles are dropped at once, so the system has ended before another frame
  // runs.
  ps->Stop(true);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0u);
  // Still the one stop from the first half: the None action added nothing.
  EXPECT_EQ(counter->stops, 1);
}

TEST_F(FxTest, ParticlesLeaveTheEmitterAndFall) {
  eng::ParticleSystem* ps = NewBurst();
  // Set before the first frame, because the burst leaves from wherever the emitter stands in that
  // frame.
  ps->transform().SetLocalPosition({3, 1, 0});
  ps->direction = {0, 1, 0};
  // Without spread each particle flies straight up, which is why x can be checked closely.
  ps->spread = 0.0f;
  ps->speed = 4.0f;
  ps->gravity = 1.0f;
  // Long enough that no particle dies within the three frames of this test.
  ps->lifetime = 1.0f;
  Frames(2);  // emitted in the first, moved in the second
  ASSERT_EQ(ps->particleCount(), 8u);
  for (auto& p : ps->particles()) {
    EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
    EXPECT_GT(p.position.y, 1.0f);
    // Gravity has already taken something off the starting speed of 4.
    EXPECT_LT(p.velocity.y, 4.0f);
    EXPECT_LT(p.color.a, 1.0f);  // fading
  }
  ps->transform().SetLocalPosition({-3, 1, 0});  // world-space particles stay behind
  Frames(1);
  EXPECT_NEAR(ps->particles()[0].position.x, 3.0f, 1e-4f);
}

TEST_F(FxTest, EmojiEffectFromTemplateUsesItsMaterial) {
  // Has to come before the template is built, since the material is looked up by name under this
  // directory.
  eng::Resources::SetAssetsDir(mf::test::DefaultAssets());
  auto j = nlohmann::json::parse(R"({ "name": "Fx", "components": [
      { "type": "ParticleSystem", "duration": 0.2, "loop": false, "playOnAwake": false, "burst": 12, "rate": 0,
        "lifetime": 0.8, "speed": 3, "size": 0.6, "color": "#FFFFFF", "gravity": 0.5, "shapeRadius": 0.2,
        "direction": [0, 1, 0], "spread": 0.5, "stopAction": "Callback" },
      { "type": "ParticleSystemRenderer", "material": "Emoji/emoji2" } ] })");
  eng::GameObject* go = eng::Templates::InstantiateJson(j, "fx.json");
  ASSERT_NE(go, nullptr) << eng::Templates::LastError();
  auto* ps = go->GetComponent<eng::ParticleSystem>();
  // The template turns playOnAwake off, unlike the systems made by NewBurst.
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->burst, 12);
  EXPECT_FLOAT_EQ(ps->shapeRadius, 0.2f);
  const eng::Material* m = go->GetComponent<eng::ParticleSystemRenderer>()->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->texture, "Emoji/emoji2");
  EXPECT_EQ(m->shading, "unlit");
  // The material holds only the texture's name, so the image file is looked up separately.
  EXPECT_TRUE(eng::Resources::Find("Emoji/emoji2", ".png").has_value());

  auto other = eng::Material::Load("Emoji/emoji5");
  go->GetComponent<eng::ParticleSystemRenderer>()->SetMaterial(other);
  EXPECT_EQ(go->GetComponent<eng::ParticleSystemRenderer>()->material()->texture, "Emoji/emoji5");
}

class AnimationTest : public EngineTest {
 protected:
  // The block rests at (2, 3, 0) with scale 2, and the keys are relative to that: positions are
  // added and scales multiplied. At the peak of HitBlock y is 3 + 0.5 = 3.5, the x scale 2 * 1.5 =
  // 3 and the y scale 2 * 0.5 = 1. A key with only a time is the rest pose. Wobble moves the child
  // Label instead of the block and gives no duration.
  eng::GameObject* NewBlock() {
    auto j = nlohmann::json::parse(R"({ "name": "Block", "position": [2, 3, 0], "scale": [2, 2, 2],
      "components": [ { "type": "Animation", "states": [
        { "name": "HitBlock", "duration": 0.3, "keys": [
          { "t": 0 }, { "t": 0.15, "position": [0, 0.5, 0], "scale": [1.5, 0.5, 1], "rotation": [0, 0, 10] }, { "t": 0.3 } ] },
        { "name": "Wobble", "target": "Label", "keys": [ { "t": 0 }, { "t": 0.2, "position": [1, 0, 0] } ] } ] } ],
      "children": [ { "name": "Label", "position": [0, 1, 0] } ] })");
    eng::GameObject* go = eng::Templates::InstantiateJson(j, "block.json");
    EXPECT_NE(go, nullptr) << eng::Templates::LastError();
    return go;
  }
};

TEST_F(AnimationTest, HitBlockMovesAndScalesThenReturnsToRest) {
  eng::GameObject* block = NewBlock();
  auto* anim = block->GetComponent<eng::Animation>();
  ASSERT_TRUE(anim->Play("HitBlock", 0));
  EXPECT_TRUE(anim->isPlaying("HitBlock"));
  Frames(9);  // 0.15 s: the peak key
  eng::Transform& t = block->transform();
  EXPECT_NEAR(t.localPosition().y, 3.5f, 1e-3f);
  EXPECT_NEAR(t.localScale().x, 3.0f, 1e-3f);
  EXPECT_NEAR(t.localScale().y, 1.0f, 1e-3f);

  // The block is at its peak when the state starts over. The exact rest values below show that
  // this displaced pose is not taken for the new rest.
  ASSERT_TRUE(anim->Play("HitBlock"));  // a ball hitting it again mid-way starts it over
  Frames(3);
  EXPECT_TRUE(anim->isPlaying());
  // 33 frames since the restart, 0.55 s, well past the state's 0.3 s.
  Frames(30);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(t.localPosition(), glm::vec3(2, 3, 0));
  EXPECT_EQ(t.localScale(), glm::vec3(2, 2, 2));
  EXPECT_NEAR(glm::angle(t.localRotation()), 0.0f, 1e-5f);
}

TEST_F(AnimationTest, TargetChildAndUnknownState) {
  eng::GameObject* block = NewBlock();
  auto* anim = block->GetComponent<eng::Animation>();
  eng::Transform& label = block->FindChild("Label")->transform();
  ASSERT_TRUE(anim->Play("Wobble"));
  Frames(6);  // 0.1 s: halfway
  // Half of the key's offset of 1, added to the label's resting x of 0.
  EXPECT_NEAR(label.localPosition().x, 0.5f, 1e-3f);
  EXPECT_EQ(block->transform().localPosition(), glm::vec3(2, 3, 0));
  block->SetActive(false);  // deactivation ends the state at rest
  // Checked with no frame in between: the label is back as soon as SetActive returns.
  EXPECT_EQ(label.localPosition(), glm::vec3(0, 1, 0));

  block->SetActive(true);
  EXPECT_FALSE(anim->Play("Jump"));
  // Neither the reactivation nor the failed Play has set a state going.
  EXPECT_FALSE(anim->isPlaying());
  // Exactly one line: the unknown name is logged once, and the steps before it logged nothing.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("Jump"), std::string::npos);
}

}  // namespace
