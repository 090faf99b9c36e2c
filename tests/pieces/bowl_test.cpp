// Bottles: counting, the label, filling, fake bottles and the burst on the floor, on the
// game's own bottle template with real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_label_3d.h"
#include "foundation/pool.h"
#include "pieces/ball_gen.h"
#include "tests/pieces/pieces_b_fixture.h"

namespace mf::test {
namespace {

class BowlTest : public PiecesBTest {
 protected:
  static std::string Label(Bowl* b) {
    auto* label = LabelOf(b);
    return label ? label->text() : std::string("<no label>");
  }
  // After start the label hangs beside the bottle, under the level.
  static eng::TextLabel3D* LabelOf(Bowl* b) {
    eng::Transform* parent = b->transform().parent();
    if (!parent) return nullptr;
    for (eng::Transform* t : parent->children())
      if (t->gameObject()->name() == "Label") return t->gameObject()->GetComponent<eng::TextLabel3D>();
    return nullptr;
  }
  // Emoji effects that are shown (taken from the pool and playing).
  static int ShownEmojis() {
    int n = 0;
    for (auto* ps : eng::Engine::Get().FindObjectsOfType<eng::ParticleSystem>()) {
      eng::Transform* root = ps->transform().parent();
      n += root && root->gameObject()->name().rfind("Fx Emoji", 0) == 0;
    }
    return n;
  }
};

TEST_F(BowlTest, TargetThreeCountsDownFillsAtTheThirdBallAndOnlyOnce) {
  StartLevel(1);
  Frames(2);  // the level starts, then its bottles
  Bowl* bowl = BowlAt(0);
  ASSERT_NE(bowl, nullptr);
  ASSERT_EQ(bowl->targetCnt, 3);
  EXPECT_EQ(bowl->transform().parent(), &level()->transform());
  EXPECT_EQ(bowl->GetCnt(), 0);
  EXPECT_FALSE(bowl->isFilled);
  // The label moved beside the bottle so it stays where it is while the bottle sinks.
  ASSERT_NE(LabelOf(bowl), nullptr);
  EXPECT_EQ(LabelOf(bowl)->transform().parent(), bowl->transform().parent());

  struct Step {
    std::string label;
    bool filled;
    int notifications;
    int emojis;
  };
  const std::vector<Step> steps = {
      {"3", false, 0, 0}, {"2", false, 0, 0}, {"1", false, 0, 0}, {"", true, 1, 1}, {"", true, 1, 1}};
  float startY = bowl->transform().position().y;
  float labelY = LabelOf(bowl)->transform().position().y;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("balls counted: " + std::to_string(i));
    if (i > 0) bowl->OnMoveDown();
    EXPECT_EQ(Label(bowl), steps[i].label);
    EXPECT_EQ(bowl->isFilled, steps[i].filled);
    EXPECT_EQ(NotificationsOfType0(), steps[i].notifications);
    EXPECT_EQ(ShownEmojis(), steps[i].emojis);
    EXPECT_EQ(bowl->GetCnt(), static_cast<int>(i));
    EXPECT_NEAR(bowl->transform().position().y, startY - 0.05f * i, 1e-4f);
  }
  EXPECT_FLOAT_EQ(LabelOf(bowl)->transform().position().y, labelY);
  // The burst stands at the scene root, just behind the bottle.
  for (auto* ps : eng::Engine::Get().FindObjectsOfType<eng::ParticleSystem>()) {
    eng::Transform* root = ps->transform().parent();
    if (!root || root->gameObject()->name().rfind("Fx Emoji", 0) != 0) continue;
    EXPECT_EQ(root->parent(), nullptr);
    glm::vec3 at = root->position(), want = bowl->transform().position() + glm::vec3(0, 0, -1);
    EXPECT_NEAR(at.x, want.x, 1e-4f);
    EXPECT_NEAR(at.z, want.z, 1e-4f);
  }
}

TEST_F(BowlTest, FillingVibratesOnlyWhileVibrationIsOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "vibration on" : "vibration off");
    eng::Engine::Reset();
    vibrations.clear();
    StartLevel(1, 0, on);
    Frames(2);
    Bowl* bowl = BowlAt(0);
    ASSERT_NE(bowl, nullptr);
    for (int i = 0; i < 3; ++i) bowl->OnMoveDown();
    EXPECT_TRUE(bowl->isFilled);
    EXPECT_EQ(NotificationsOfType0(), on ? 1 : 0);
    EXPECT_EQ(vibrations.size(), on ? 1u : 0u);
  }
}

TEST_F(BowlTest, TargetZeroIsAFakeBottleFilledFromTheStart) {
  StartLevel(1);
  Frames(2);  // the level starts, then its bottles
  Bowl* fake = BowlAt(1);
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->targetCnt, 0);
  EXPECT_TRUE(fake->isFilled);
  ASSERT_EQ(level()->fakeBowl.size(), 1u);
  EXPECT_EQ(level()->fakeBowl[0].get(), fake);
  ASSERT_TRUE(fake->bottleCap);
  const eng::Material* cap = fake->bottleCap->currentMaterial();
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->name, "Model/mFakeBottle");
  // The real bottle keeps its own cap.
  ASSERT_TRUE(BowlAt(0)->bottleCap);
  EXPECT_NE(BowlAt(0)->bottleCap->currentMaterial()->name, "Model/mFakeBottle");
  // Balls only make it sink; its count stays untouched and nothing bursts.
  float y = fake->transform().position().y;
  for (int i = 0; i < 4; ++i) fake->OnMoveDown();
  EXPECT_EQ(fake->GetCnt(), -1);
  EXPECT_NEAR(fake->transform().position().y, y - 0.2f, 1e-4f);
  EXPECT_EQ(NotificationsOfType0(), 0);
  EXPECT_EQ(ShownEmojis(), 0);
}

TEST_F(BowlTest, AFakeBottleOnTheFloorBurstsWithoutCountingAsBoomed) {
  StartLevel(1);
  Frames(2);  // the level starts, then its bottles
  Bowl* fake = BowlAt(1);
  ASSERT_NE(fake, nullptr);
  fake->SetIsOnFloor(true);
  EXPECT_EQ(gm->BoomedBowl(), 0);
  EXPECT_EQ(fake->GetCnt(), -1);
  EXPECT_EQ(ShownEmojis(), 0);
  EXPECT_FALSE(fake->gameObject().activeSelf());
  // A second landing changes nothing.
  fake->SetIsOnFloor(true);
  EXPECT_EQ(gm->BoomedBowl(), 0);
}

TEST_F(BowlTest, ThreeRealBallsFillABottleOfThreeAndClearTheLevel) {
  StartLevel(2);
  Bowl* bowl = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (bowl = BowlAt(0)) && bowl->isFilled; }, 6.0f));
  EXPECT_EQ(bowl->GetCnt(), 3);
  EXPECT_EQ(Label(bowl), "");
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 3.0f);
  for (Ball* b : Balls()) {
    EXPECT_TRUE(b->IsInBowl());
    EXPECT_EQ(b->hitbowl(), bowl);
  }
}

TEST_F(BowlTest, ABottleSinkingOntoTheFloorBurstsFillsAndCountsTheBallsAroundIt) {
  StartLevel(3);
  Frames(2);
  Bowl* bowl = BowlAt(0);
  ASSERT_NE(bowl, nullptr);
  eng::TextLabel3D* label = LabelOf(bowl);
  ASSERT_NE(label, nullptr);
  eng::Ref<eng::GameObject> bowlObject(&bowl->gameObject());
  ASSERT_TRUE(RunUntil([&] { return bowl->isOnFloor(); }, 6.0f));
  // Three balls sank it 0.15 onto the catcher: it burst at once.
  EXPECT_EQ(gm->BoomedBowl(), 1);
  EXPECT_EQ(bowl->GetCnt(), 5);
  EXPECT_TRUE(bowl->isFilled);
  EXPECT_EQ(NotificationsOfType0(), 2);  // the bottle's fill and the level's clear
  EXPECT_EQ(ShownEmojis(), 1);
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  EXPECT_FALSE(bowlObject->activeSelf());
  EXPECT_FALSE(label->gameObject().activeSelf());
  for (auto* c : bowlObject->GetComponentsInChildren<eng::Collider>(true)) EXPECT_FALSE(c->enabled());

  Ball* near = nullptr;
  Ball* far = nullptr;
  for (Ball* b : Balls()) {
    const std::string& gen = b->generator ? b->generator->gameObject().name() : "";
    if (gen == "Near") near = b;
    if (gen == "Far") far = b;
  }
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  glm::vec3 nearAt = near->transform().position(), farAt = far->transform().position();
  Frames(60);  // the burst takes one collider per 0.01 s
  // The burst blew the near ball off its shelf and left the far one alone.
  EXPECT_GT(glm::length(near->transform().position() - nearAt), 0.5f);
  EXPECT_LT(glm::length(far->transform().position() - farAt), 0.01f);
  EXPECT_TRUE(near->IsMoved);
  EXPECT_EQ(near->state, Ball::Estate::Goal);
  EXPECT_FALSE(far->IsMoved);
  EXPECT_EQ(far->state, Ball::Estate::Idle);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 4.0f);  // three in the bottle, one caught by the burst
}

TEST_F(BowlTest, AnEmojiBurstMadeOutsideThePoolStandsBehindTheBottleWithAnEmojiPicture) {
  StartLevel(1);
  Frames(2);
  Bowl* bowl = BowlAt(0);
  ASSERT_NE(bowl, nullptr);
  eng::GameObject* fx = bowl->FxEmoji();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->transform().parent(), &level()->transform());
  glm::vec3 offset = fx->transform().position() - bowl->transform().position();
  EXPECT_NEAR(glm::length(offset - glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
  auto* renderer = fx->GetComponentInChildren<eng::ParticleSystemRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->material(), nullptr);
  EXPECT_EQ(renderer->material()->name.rfind("Emoji/emoji", 0), 0u);
  EXPECT_EQ(NotificationsOfType0(), 1);
  EXPECT_EQ(fx->GetComponent<GPoolResID>(), nullptr);
}

}  // namespace
}  // namespace mf::test
