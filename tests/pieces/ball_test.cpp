// Balls under real physics on the fixture levels: where they come to rest and how they are
// counted (floor, bowls, holes), the last ball filling the last bowl, a settling pile, and
// the ball's own initialisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/glm.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "foundation/pool.h"
#include "tests/pieces/ball_fixture.h"

namespace mf::test {
namespace {

using State = GameManager::eState;

class BallTest : public PiecesTest {
 protected:
  Ball* Take() {
    eng::GameObject* go = GPoolManager::Inst()->Add("Prefabs/Balls/Ball 0", &level()->transform(), true);
    return go ? go->GetComponent<Ball>() : nullptr;
  }
};

TEST_F(BallTest, BallOnTheFloorCountsOnce) {
  ASSERT_TRUE(StartLevel(1));
  ASSERT_TRUE(RunUntil([&] { return OnlyBall() && OnlyBall()->IsMoved; }, 3.0f));
  Ball* ball = OnlyBall();
  EXPECT_TRUE(ball->IsOnFloor);
  EXPECT_EQ(ball->state, Ball::Estate::Goal);
  // Bounces and rolling on the floor add nothing more.
  auto trace = Trace(3.0f);
  EXPECT_EQ(*std::max_element(trace.begin(), trace.end()), 1.0f);
  EXPECT_EQ(gm->BallsMoved(), 1.0f);
  EXPECT_EQ(gm->state(), State::None);
  EXPECT_NEAR(ball->transform().position().y, ball->transform().localScale().x / 2, 0.05f);
}

TEST_F(BallTest, BallsInABowlAreCountedAndSinkIt) {
  ASSERT_TRUE(StartLevel(2));
  Frames(1);  // the level places its bowls before its first frame
  Bowl* bowl = FirstBowl();
  ASSERT_NE(bowl, nullptr);
  const float startY = bowl->transform().position().y;
  ASSERT_TRUE(RunUntil([&] { return bowl->GetCnt() == 2; }, 4.0f));
  Frames(120);
  EXPECT_EQ(bowl->GetCnt(), 2);  // each ball counted once, whatever it touched after
  EXPECT_NEAR(bowl->transform().position().y, startY - 2 * 0.05f, 1e-4f);
  EXPECT_EQ(gm->BallsMoved(), 2.0f);
  for (Ball* ball : Balls()) {
    EXPECT_TRUE(ball->IsInBowl());
    EXPECT_EQ(ball->hitbowl(), bowl);
    EXPECT_EQ(ball->state, Ball::Estate::Goal);
  }
  EXPECT_FALSE(bowl->isFilled);
  EXPECT_EQ(gm->state(), State::None);
}

// The ball is counted into its bowl before BallsMoved grows, so the decision taken at that
// write sees the bowl full: the level is cleared, not failed.
TEST_F(BallTest, LastBallFillingTheLastBowlClearsTheLevel) {
  ASSERT_TRUE(StartLevel(11));
  ASSERT_TRUE(RunUntil([&] { return gm->state() != State::None; }, 4.0f));
  EXPECT_EQ(gm->state(), State::Clear);
  ASSERT_NE(FirstBowl(), nullptr);
  EXPECT_TRUE(FirstBowl()->isFilled);
  EXPECT_EQ(gm->BallsMoved(), 1.0f);
  EXPECT_EQ(gm->AllBallCnt, 1);
}

TEST_F(BallTest, PassingThroughAHoleAddsAndTakesAwayOne) {
  ASSERT_TRUE(StartLevel(3));
  Ball* ball = OnlyBall();
  ASSERT_NE(ball, nullptr);
  bool sawHoleState = false;
  std::vector<float> trace;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    trace.push_back(gm->BallsMoved());
    if (gm->BallsMoved() == 1.0f && !ball->IsOnFloor) sawHoleState = ball->state == Ball::Estate::contactHole;
  }
  // In the hole (+1), out again (-1, Idle), then on the floor (+1).
  EXPECT_EQ(Steps(trace), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(sawHoleState);
  EXPECT_TRUE(ball->IsOnFloor);
  EXPECT_EQ(ball->state, Ball::Estate::Goal);
  // On its way down it also passed an "Exit" volume, which lets it leave the plane.
  auto* rb = ball->gameObject().GetComponent<eng::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FALSE(rb->freezePositionZ);
  // A fresh initialisation locks the depth again.
  ball->OnInitBall(0.8f, false);
  EXPECT_TRUE(rb->freezePositionZ);
}

TEST_F(BallTest, CountedHoleBallReachingABowlStaysCountedOnce) {
  ASSERT_TRUE(StartLevel(4));
  Ball* ball = OnlyBall();
  ASSERT_NE(ball, nullptr);
  ASSERT_TRUE(RunUntil([&] { return ball->state == Ball::Estate::contactHole; }, 3.0f));
  EXPECT_EQ(gm->BallsMoved(), 1.0f);
  auto trace = Trace(3.0f);
  EXPECT_EQ(*std::max_element(trace.begin(), trace.end()), 1.0f);
  EXPECT_EQ(gm->BallsMoved(), 1.0f);
  EXPECT_EQ(ball->state, Ball::Estate::Goal);
  EXPECT_TRUE(ball->IsInBowl());
  ASSERT_NE(FirstBowl(), nullptr);
  EXPECT_EQ(FirstBowl()->GetCnt(), 1);
}

// Twenty balls poured into a bottle: none escapes through its walls or bottom, none leaves
// the puzzle's plane, the pile comes to rest and every ball is counted once.
TEST_F(BallTest, APileSettlesInsideTheBottle) {
  ASSERT_TRUE(StartLevel(12));
  Frames(1);
  Bowl* bowl = FirstBowl();
  ASSERT_NE(bowl, nullptr);
  Frames(600);
  auto balls = Balls();
  ASSERT_EQ(balls.size(), 20u);
  const glm::vec3 b = bowl->transform().position();
  for (Ball* ball : balls) {
    glm::vec3 p = ball->transform().position();
    float radius = ball->transform().localScale().x / 2;
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_GT(p.x - radius, b.x - 1.5f - 0.02f);
    EXPECT_LT(p.x + radius, b.x + 1.5f + 0.02f);
    EXPECT_GT(p.y - radius, b.y + 0.2f - 0.02f);
    auto* rb = ball->gameObject().GetComponent<eng::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_TRUE(ball->IsInBowl());
  }
  EXPECT_EQ(bowl->GetCnt(), 20);
  EXPECT_EQ(gm->BallsMoved(), 20.0f);
}

// Small balls hitting thin static pieces (a bottle's bottom is 0.2 thick, a pin thinner)
// at the speeds a level reaches (and far beyond: 80 m/s) never pass through them.
TEST_F(BallTest, FastSmallBallsDoNotPassThroughThinPieces) {
  ASSERT_TRUE(StartLevel(1));
  struct Case {
    const char* shape;
    float size, speed;
  };
  int n = 0;
  for (Case c : {Case{"Slab", 0.3f, 15.0f}, Case{"Slab", 0.3f, 30.0f}, Case{"Slab", 0.3f, 80.0f},
                 Case{"Slab", 0.6f, 30.0f}, Case{"Rod", 0.3f, 20.0f}, Case{"Rod", 0.5f, 30.0f}}) {
    SCOPED_TRACE(std::string(c.shape) + " " + std::to_string(c.size) + " at " + std::to_string(c.speed));
    const float x = -6.0f + 2.5f * static_cast<float>(n++);
    eng::GameObject* target = eng::GameObject::Create(c.shape, &level()->transform());
    target->transform().SetPosition({x, 6.0f, 0.0f});
    if (std::string(c.shape) == "Slab") {
      target->AddComponent<eng::BoxCollider>()->size = {2.0f, 0.1f, 2.0f};
    } else {
      auto* rod = target->AddComponent<eng::CapsuleCollider>();
      rod->radius = 0.08f;
      rod->height = 2.0f;
      rod->direction = 2;  // across the plane, as pins stand
    }
    Ball* ball = Take();
    ASSERT_NE(ball, nullptr);
    ball->OnInitBall(c.size, false);
    ball->PlaceAt({x, 8.0f, 0.0f});
    ball->gameObject().GetComponent<eng::Rigidbody>()->SetVelocity({0.0f, -c.speed, 0.0f});
    Frames(12);  // 0.2 s: a ball that went through would be metres below by now
    EXPECT_GT(ball->transform().position().y, 6.0f) << "went through";
  }
}

class BallInitTest : public PiecesTest {
 protected:
  void SetUp() override {
    PiecesTest::SetUp();
    ASSERT_TRUE(StartLevel(1));
    eng::GameObject* genObject = eng::GameObject::Create("Test Gen", &level()->transform());
    gen = genObject->AddComponent<BallGen>();
  }
  Ball* Take(const std::string& skin = "Prefabs/Balls/Ball 0") {
    eng::GameObject* go = GPoolManager::Inst()->Add(skin, &level()->transform(), true);
    Ball* ball = go ? go->GetComponent<Ball>() : nullptr;
    if (ball) ball->generator = gen;
    return ball;
  }
  BallGen* gen = nullptr;
};

TEST_F(BallInitTest, SizeDecidesTheType) {
  gen->isRandomSize = false;
  struct Case {
    float size;
    Ball::Etype type;
  };
  for (Case c : {Case{0.5f, Ball::Etype::Normal}, Case{1.3f, Ball::Etype::Normal}, Case{1.31f, Ball::Etype::Big},
                 Case{1.5f, Ball::Etype::Big}}) {
    Ball* ball = Take();
    ASSERT_NE(ball, nullptr);
    ball->OnInitBall(c.size, false);
    EXPECT_EQ(ball->type, c.type) << c.size;
    EXPECT_EQ(ball->transform().localScale(), glm::vec3(c.size));
    EXPECT_EQ(ball->state, Ball::Estate::Idle);
    EXPECT_EQ(ball->born, Ball::Eborn::Origin);
  }
  gen->isRandomSize = true;
  for (int i = 0; i < 50; ++i) {
    Ball* ball = Take();
    ball->OnInitBall(0.9f, true);
    float s = ball->transform().localScale().x;
    EXPECT_GE(s, 0.3f);
    EXPECT_LE(s, 0.9f);
    EXPECT_EQ(ball->born, Ball::Eborn::Clone);
  }
}

TEST_F(BallInitTest, ResetClearsCountsAndKeepsTheVariant) {
  Ball* ball = Take();
  ball->OnInitBall(0.8f, false);
  auto shown = [&] {
    std::vector<std::string> names;
    for (auto* r : ball->gameObject().GetComponentsInChildren<eng::MeshRenderer>())
      names.push_back(r->gameObject().name());
    return names;
  };
  ASSERT_EQ(shown().size(), 1u);
  const std::string variant = shown()[0];
  ball->IsMoved = true;
  ball->IsOnFloor = true;
  ball->state = Ball::Estate::Goal;
  for (int i = 0; i < 10; ++i) {
    ball->OnInitBall(0.8f, false);
    EXPECT_EQ(shown(), std::vector<std::string>{variant});
  }
  EXPECT_FALSE(ball->IsMoved);
  EXPECT_FALSE(ball->IsOnFloor);
  EXPECT_FALSE(ball->IsInBowl());
  EXPECT_EQ(ball->state, Ball::Estate::Idle);
  auto* rb = ball->gameObject().GetComponent<eng::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->freezePositionZ);
  EXPECT_FALSE(rb->freezePositionX || rb->freezePositionY);
}

TEST_F(BallInitTest, PaletteSkinsDrawAMaterialUnlessBallsAreMono) {
  Ball* ball = Take("Prefabs/Balls/Ball 2");
  ASSERT_NE(ball, nullptr);
  auto material = [&] { return ball->meshRenderer()->currentMaterial()->name; };
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    ball->OnInitBall(0.8f, false);
    ASSERT_NE(ball->meshRenderer(), nullptr);
    seen.insert(material());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Model/mRed", "Model/mBlue"}));
  // With mono balls a reused ball keeps the material it last had.
  gm->SetIsMonoBalls(true);
  const std::string last = material();
  for (int i = 0; i < 10; ++i) {
    ball->OnInitBall(0.8f, false);
    EXPECT_EQ(material(), last);
  }
}

TEST_F(BallInitTest, SoundsWaitHalfASecondAfterInitialisation) {
  Ball* ball = Take();
  ball->OnInitBall(0.8f, false);
  EXPECT_FALSE(ball->soundsAllowed());
  Frames(27);  // 0.45 s
  EXPECT_FALSE(ball->soundsAllowed());
  Frames(6);
  EXPECT_TRUE(ball->soundsAllowed());
  // Initialising again starts the wait over.
  ball->OnInitBall(0.8f, false);
  EXPECT_FALSE(ball->soundsAllowed());
}

// The shipped skins: every one is a proper ball.
TEST(BallTemplates, EveryShippedSkinIsABall) {
  eng::Engine::Reset();
  eng::Resources::SetAssetsDir(std::string(MF_SOURCE_DIR) + "/assets");
  eng::Resources::ClearCache();
  for (int skin = 0; skin <= 6; ++skin) {
    SCOPED_TRACE(skin);
    eng::GameObject* go = eng::Templates::Instantiate(eng::Format("Prefabs/Balls/Ball {0}", skin));
    ASSERT_NE(go, nullptr) << eng::Templates::LastError();
    EXPECT_EQ(go->tag(), "Ball");
    Ball* ball = go->GetComponent<Ball>();
    ASSERT_NE(ball, nullptr);
    auto* rb = go->GetComponent<eng::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->freezePositionZ);
    EXPECT_TRUE(rb->continuous);
    auto* sphere = go->GetComponent<eng::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->radius, 0.5f);
    EXPECT_NE(go->GetComponent<eng::AudioSource>(), nullptr);
    EXPECT_FALSE(ball->audio.empty());
    EXPECT_EQ(go->GetComponent<eng::MeshRenderer>(), nullptr);  // the models are child variants
    auto models = go->GetComponentsInChildren<eng::MeshRenderer>();
    ASSERT_FALSE(models.empty());
    for (auto* m : models) {
      EXPECT_EQ(m->mesh, "Sphere");
      EXPECT_NE(eng::Material::Load(m->materialPath), nullptr) << m->materialPath;
    }
    for (const std::string& path : ball->_material) EXPECT_NE(eng::Material::Load(path), nullptr) << path;
    if (skin == 0) {
      EXPECT_TRUE(ball->MaterialVariation);
      EXPECT_GE(ball->_material.size(), 6u);
    }
  }
  eng::Engine::Reset();
}

}  // namespace
}  // namespace mf::test
