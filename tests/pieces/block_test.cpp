// Math blocks, dividers and the floor under real physics on the fixture levels, and the
// shipped piece templates.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/fx/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "engine/text/text_label_3d.h"
#include "foundation/pool.h"
#include "pieces/divider.h"
#include "pieces/floor.h"
#include "pieces/math_block.h"
#include "tests/pieces/ball_fixture.h"

namespace mf::test {
namespace {

using State = GameManager::eState;

// Runs each piece in its fixture level under real physics, then checks the balls that exist
// (Balls) against the manager's two counters, AllBallCnt for the expected total and BallsMoved for
// those finished.
class BlockTest : public PiecesTest {
 protected:
  int CountBorn(Ball::Eborn born) {
    auto balls = Balls();
    return static_cast<int>(std::count_if(balls.begin(), balls.end(), [&](Ball* b) { return b->born == born; }));
  }
  std::string Label(const std::string& block) {
    auto* mb = Find(block) ? Find(block)->GetComponent<MathBlock>() : nullptr;
    return mb && mb->txtMesh() ? mb->txtMesh()->text() : "<none>";
  }
};

// An "x2" block adds two clones and keeps the source: one ball becomes three, and the total goes
// from 2 to 2 + 2 = 4. The second round of checks after 240 frames shows that no clone cloned
// again on its way out.
TEST_F(BlockTest, TimesTwoMakesTwoClonesAtEntry) {
  ASSERT_TRUE(StartLevel(5));
  Ball* source = OnlyBall();
  ASSERT_NE(source, nullptr);
  // The wait ends on the first frame the total changes, which is why the clones can still be
  // missing below and the hit animation is still playing.
  ASSERT_TRUE(RunUntil([&] { return gm->AllBallCnt != 2; }, 3.0f));
  // All clones join the total the moment the ball enters, before they exist.
  EXPECT_EQ(gm->AllBallCnt, 4);
  EXPECT_TRUE(source->isCloned());
  auto* anim = Find("Block")->GetComponent<eng::Animation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->isPlaying("HitBlock"));
  Frames(3);
  ASSERT_EQ(Balls().size(), 3u);
  EXPECT_EQ(CountBorn(Ball::Eborn::Clone), 2);
  Frames(240);
  EXPECT_EQ(Balls().size(), 3u);
  EXPECT_EQ(gm->AllBallCnt, 4);
  EXPECT_EQ(CountBorn(Ball::Eborn::Origin), 3);  // all have left "CloneExit"
  EXPECT_EQ(Label("Block"), "x2");
  EXPECT_EQ(gm->BallsMoved(), 3.0f);
}

// The clones made at the first block do not clone there (they are still inside its
// "CloneExit"); once out of it they clone at the second block like any ball, while the
// source ball, which has cloned once, passes the second block alone: 1 + 2 + 2 x 2.
TEST_F(BlockTest, ClonesCloneOnlyAfterLeavingCloneExit) {
  ASSERT_TRUE(StartLevel(6));
  Frames(360);
  EXPECT_EQ(Balls().size(), 7u);
  // The six clones are all in the total, which stays one above the seven balls that exist, just as
  // it does after a single block.
  EXPECT_EQ(gm->AllBallCnt, 8);
  EXPECT_EQ(gm->BallsMoved(), 7.0f);
}

TEST_F(BlockTest, ABigBallNeverClones) {
  ASSERT_TRUE(StartLevel(7));
  ASSERT_NE(OnlyBall(), nullptr);
  EXPECT_EQ(OnlyBall()->type, Ball::Etype::Big);
  Frames(240);
  EXPECT_EQ(Balls().size(), 1u);
  EXPECT_EQ(gm->AllBallCnt, 2);
  // Lying on the floor proves the ball finished its fall, so the single ball above is not just one
  // that had yet to arrive.
  EXPECT_TRUE(OnlyBall()->IsOnFloor);
}

// Three balls fall on a "-2" block. Each of the first two is destroyed and brings the number one
// nearer to 0, and at 0 the block hides and leaves the way open for the third.
TEST_F(BlockTest, MinusTwoSwallowsTwoBallsAndHides) {
  ASSERT_TRUE(StartLevel(8));
  Frames(1);
  eng::GameObject* block = Find("Block");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Label("Block"), "-2");
  ASSERT_TRUE(RunUntil([&] { return Balls().size() == 2; }, 3.0f));
  EXPECT_EQ(Label("Block"), "-1");
  // A swallowed ball counts as moved at once, although it never reaches a bowl or the floor.
  EXPECT_EQ(gm->BallsMoved(), 1.0f);
  // The puff stands where the ball touched the block's top (y = 4.5).
  eng::GameObject* puff = nullptr;
  // The active check skips effects that are switched off; if several match, the last child wins.
  for (eng::Transform* t : level()->transform().children())
    if (t->gameObject()->name() == "Fx BallDestroy" && t->gameObject()->activeInHierarchy()) puff = t->gameObject();
  ASSERT_NE(puff, nullptr);
  EXPECT_NEAR(puff->transform().position().y, 4.5f, 0.15f);
  EXPECT_NEAR(puff->transform().position().x, 0.0f, 0.5f);

  ASSERT_TRUE(RunUntil([&] { return !block->activeSelf(); }, 3.0f));
  EXPECT_EQ(Balls().size(), 1u);
  // The third ball falls through where the block stood and lands on the floor.
  ASSERT_TRUE(RunUntil([&] { return OnlyBall() && OnlyBall()->IsOnFloor; }, 3.0f));
  // Two swallowed balls and the one on the floor make 3. The state is still None afterwards, so
  // these three alone do not decide the level.
  EXPECT_EQ(gm->BallsMoved(), 3.0f);
  EXPECT_EQ(gm->state(), State::None);
  // The puff gave itself back to the pool.
  Frames(60);
  EXPECT_FALSE(puff->activeSelf());
  // Being inactive is not enough: the puff must also have left the level's children, which shows
  // it was handed back and not merely switched off.
  EXPECT_NE(puff->transform().parent(), &level()->transform());
}

// The split replaces one big ball with 15 small ones. The big ball was already in the total, so
// only 14 are added: 2 - 1 + 15 = 16.
TEST_F(BlockTest, ABigBallHittingADividerSplitsIntoSmallBalls) {
  ASSERT_TRUE(StartLevel(9));
  Ball* big = OnlyBall();
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(big->transform().localScale().x, 1.5f);
  // Fetched before the split, while the big ball is still in play, because the generator's
  // settings are checked afterwards.
  BallGen* gen = big->generator.get();
  ASSERT_TRUE(RunUntil([&] { return Balls().size() > 1; }, 3.0f));
  auto pieces = Balls();
  ASSERT_EQ(pieces.size(), 15u);
  EXPECT_EQ(gm->AllBallCnt, 2 + 14);
  EXPECT_FALSE(big->gameObject().activeSelf());
  for (Ball* p : pieces) {
    EXPECT_GE(p->transform().localScale().x, 0.3f);
    // The small margin allows for float rounding at the upper limit, which is the same 0.6 the
    // generator holds as maxRadius after the split.
    EXPECT_LE(p->transform().localScale().x, 0.6f + 1e-5f);
    EXPECT_EQ(p->type, Ball::Etype::Normal);
    EXPECT_EQ(p->born, Ball::Eborn::Origin);
  }
  EXPECT_TRUE(gen->isRandomSize);
  EXPECT_FLOAT_EQ(gen->maxRadius, 0.6f);
  // The pieces land on the floor, in the plane, and are all counted.
  Frames(300);
  for (Ball* p : Balls()) {
    EXPECT_NEAR(p->transform().position().z, 0.0f, 1e-4f);
    EXPECT_GT(p->transform().position().y, 0.0f);
  }
  // Only the pieces count as moved; the big ball they came from adds nothing, or this would be 16.
  EXPECT_EQ(gm->BallsMoved(), 15.0f);
}

TEST_F(BlockTest, ADividerLeavesNormalBallsAlone) {
  ASSERT_TRUE(StartLevel(1));
  Ball* ball = OnlyBall();
  ASSERT_NE(ball, nullptr);
  auto* divider = eng::Templates::Instantiate("Prefabs/Pieces/Divider", &level()->transform());
  ASSERT_NE(divider, nullptr);
  // The collision is built by hand and passed straight to the handler, so the result does not
  // depend on a ball really falling onto the divider.
  eng::Collision hit;
  hit.collider = ball->gameObject().GetComponent<eng::Collider>();
  hit.rigidbody = ball->gameObject().GetComponent<eng::Rigidbody>();
  hit.gameObject = &ball->gameObject();
  const int total = gm->AllBallCnt;
  divider->GetComponent<Divider>()->OnCollisionEnter(hit);
  EXPECT_TRUE(ball->gameObject().activeSelf());
  EXPECT_EQ(gm->AllBallCnt, total);
  EXPECT_EQ(Balls().size(), 1u);
}

// One bowl goes through both halves, so the order matters: the Clear case must come first, since
// the burst in the None case disables the collider and marks the bowl for good.
TEST_F(BlockTest, TheFloorBurstsBowlsOnlyWhileTheLevelRuns) {
  ASSERT_TRUE(StartLevel(1));
  Frames(1);
  Bowl* bowl = FirstBowl();
  ASSERT_NE(bowl, nullptr);
  auto* collider = bowl->gameObject().GetComponent<eng::Collider>();
  Floor* floor = Find("Floor")->GetComponentInChildren<Floor>();
  ASSERT_NE(floor, nullptr);

  gm->SetState(State::Clear);
  floor->OnTriggerEnter(*collider);
  EXPECT_TRUE(collider->enabled());
  EXPECT_FALSE(bowl->isOnFloor());

  gm->SetState(State::None);
  floor->OnTriggerEnter(*collider);
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(bowl->isOnFloor());
  EXPECT_TRUE(bowl->isFilled);
}

// Uses the common fixture but starts no level: the blocks are made straight from their templates.
class BlockTemplateTest : public PiecesTest {};

TEST_F(BlockTemplateTest, BlocksShapeTheirCollidersAndShowTheirNumber) {
  struct Case {
    const char* tpl;
    int number;
    bool trigger;
    float height;
    std::string label;
  };
  // The multiply block is a trigger, so balls pass through it, while the minus block is solid and
  // is hit from outside. The sign in the label follows the kind of block, and the number itself
  // stays positive.
  for (const Case& c : {Case{"Multiply Block", 3, true, 1.25f, "x3"}, Case{"Minus Block", 5, false, 3.38f, "-5"}}) {
    SCOPED_TRACE(c.tpl);
    // The override replaces mathNumber in the template's MathBlock, so the label must come from
    // the component's value and not from text stored in the template.
    nlohmann::json node = {{"template", std::string("Prefabs/Pieces/") + c.tpl},
                           {"override", {{"MathBlock", {{"mathNumber", c.number}}}}}};
    eng::GameObject* go = eng::Templates::InstantiateJson(node, "test");
    ASSERT_NE(go, nullptr) << eng::Templates::LastError();
    auto* box = go->FindChild("Collider")->GetComponent<eng::BoxCollider>();
    EXPECT_EQ(go->FindChild("Collider")->tag(), "MathBlock");
    EXPECT_EQ(box->isTrigger, c.trigger);
    EXPECT_FLOAT_EQ(box->size.x, 4.0f);
    EXPECT_FLOAT_EQ(box->size.y, c.height);
    EXPECT_FLOAT_EQ(box->size.z, 2.0f);
    // The collider already has its size once the template is instantiated, but the label is read
    // only after a frame has run.
    Frames(1);
    MathBlock* mb = go->GetComponent<MathBlock>();
    EXPECT_EQ(mb->MathCnt(), c.number);
    ASSERT_NE(mb->txtMesh(), nullptr);
    EXPECT_EQ(mb->txtMesh()->text(), c.label);
    ASSERT_NE(go->GetComponent<eng::Animation>(), nullptr);
    EXPECT_NE(go->GetComponent<eng::Animation>()->Find("HitBlock"), nullptr);
    mb->SetMathCnt(-3);  // never below 0, and 0 hides the block
    EXPECT_EQ(mb->MathCnt(), 0);
    EXPECT_FALSE(go->activeSelf());
  }
  // A block whose number is 0 is hidden from its first frame.
  eng::GameObject* zero = eng::Templates::InstantiateJson(
      {{"template", "Prefabs/Pieces/Minus Block"}, {"override", {{"MathBlock", {{"mathNumber", 0}}}}}}, "test");
  ASSERT_NE(zero, nullptr);
  Frames(1);
  EXPECT_FALSE(zero->activeSelf());
}

// Has no fixture, so it resets the engine itself, points resources at the shipped assets and
// clears the cache, which keeps templates loaded by earlier tests out of the result. The reset at
// the end removes the objects made here.
TEST(PieceTemplates, ShippedPiecesHaveTheirNamedPartsAndTags) {
  eng::Engine::Reset();
  eng::Resources::SetAssetsDir(std::string(MF_SOURCE_DIR) + "/assets");
  eng::Resources::ClearCache();
  struct Case {
    const char* tpl;
    const char* child;  // "" = the root
    const char* tag;
    bool trigger;
  };
  for (const Case& c :
       {Case{"Prefabs/Pieces/Multiply Block", "Collider", "MathBlock", true},
        Case{"Prefabs/Pieces/Multiply Block", "CloneExit", "CloneExit", true},
        Case{"Prefabs/Pieces/Minus Block", "Collider", "MathBlock", false},
        Case{"Prefabs/Pieces/Floor", "", "Floor", false}, Case{"Prefabs/Pieces/Hole", "", "Hole", true},
        Case{"Prefabs/Pieces/Exit", "", "Exit", true}, Case{"Prefabs/Pieces/CloneExit", "", "CloneExit", true},
        Case{"Prefabs/Pieces/Divider", "", "", false}}) {
    SCOPED_TRACE(c.tpl);
    eng::GameObject* go = eng::Templates::Instantiate(c.tpl);
    ASSERT_NE(go, nullptr) << eng::Templates::LastError();
    // An empty child name selects the root object itself.
    eng::GameObject* part = *c.child ? go->FindChild(c.child) : go;
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->tag(), c.tag);
    auto* collider = part->GetComponent<eng::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->isTrigger, c.trigger);
  }
  eng::GameObject* floor = eng::Templates::Instantiate("Prefabs/Pieces/Floor");
  // The floor has two colliders: the solid one on the root, checked in the table above, and the
  // trigger beside the Floor component, which notices what arrives.
  Floor* catcher = floor->GetComponentInChildren<Floor>();
  ASSERT_NE(catcher, nullptr);
  EXPECT_TRUE(catcher->gameObject().GetComponent<eng::Collider>()->isTrigger);
  EXPECT_NE(floor->GetComponent<eng::MeshRenderer>(), nullptr);  // the level colours it
  eng::GameObject* divider = eng::Templates::Instantiate("Prefabs/Pieces/Divider");
  EXPECT_NE(divider->GetComponent<Divider>(), nullptr);

  eng::GameObject* puff = eng::Templates::Instantiate("Prefabs/Fx/Fx BallDestroy");
  ASSERT_NE(puff, nullptr) << eng::Templates::LastError();
  auto* ps = puff->GetComponentInChildren<eng::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // A looping effect would never finish, and the puff could then not go back to the pool by
  // itself.
  EXPECT_FALSE(ps->loop);
  EXPECT_NE(ps->gameObject().GetComponent<eng::ParticleSystemRenderer>(), nullptr);
  EXPECT_NE(ps->transform().parent(), nullptr);  // the call-back gives back the parent
  eng::Engine::Reset();
}

}  // namespace
}  // namespace mf::test
