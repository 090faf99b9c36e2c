// The game's own levels, played headless the way a player would: real balls, real bottles,
// real physics, pins pulled with scripted pointer drags. Each of the first ten levels has a
// pull order that clears it, and from level 3 on a pull order that fails it. The solutions
// live here, not in the game.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "game/level.h"
#include "pieces/ball_gen.h"
#include "pieces/debug_gizmo.h"
#include "pieces/hint.h"
#include "pieces/math_block.h"
#include "pieces/pin.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

struct PullCase {
  int level;
  std::vector<int> pulls;
  const char* outcome;  // "Clear" or "Fail"
  unsigned seed;
};

std::string Name(const PullCase& c) {
  std::string pulls;
  for (int p : c.pulls) pulls += std::to_string(p);
  return eng::Format("Level{0}_Pulls{1}_{2}_Seed{3}", c.level, pulls, c.outcome, c.seed);
}

// Test names and failure messages show the case, never its bytes.
void PrintTo(const PullCase& c, std::ostream* os) { *os << Name(c); }

// Winning orders, and from level 3 on a losing one, each played with two seeds.
std::vector<PullCase> Cases() {
  const std::vector<PullCase> orders = {
      {1, {1}, "Clear", 0},          // one pin, one bottle
      {2, {1, 2}, "Clear", 0},       // the bottle needs both chambers
      {2, {2, 1}, "Clear", 0},
      {3, {1, 2}, "Clear", 0},       // the ramp takes the balls to the bottle
      {3, {2, 1}, "Fail", 0},        // ramp gone first: every ball on the floor
      {4, {1, 2}, "Clear", 0},
      {4, {2, 1}, "Fail", 0},        // every ball in the fake bottle
      {5, {2, 1}, "Clear", 0},       // the trap ramp goes before the multiply block fills it
      {5, {1, 2}, "Fail", 0},        // the tripled balls roll into the hole
      {6, {2, 1}, "Clear", 0},       // the short way past the minus 3
      {6, {1, 2}, "Fail", 0},        // the long way past the minus 10
      {7, {1, 2}, "Clear", 0},       // the ramp leads the big balls to the divider
      {7, {2, 1}, "Fail", 0},        // the big balls drop past the bottle unbroken
      {8, {1, 2, 3}, "Clear", 0},
      {8, {3, 2, 1}, "Fail", 0},     // the right chamber empties into the hole
      {9, {3, 1, 2}, "Clear", 0},
      {9, {1, 2, 3}, "Fail", 0},     // the right chamber's balls end up in the left bottle
      {10, {3, 1, 2}, "Clear", 0},
      {10, {1, 2, 3}, "Fail", 0},    // the tripled balls roll into the hole
  };
  std::vector<PullCase> out;
  for (unsigned seed : {3u, 11u})
    for (PullCase c : orders) {
      c.seed = seed;
      out.push_back(c);
    }
  return out;
}

class LevelPlayTest : public InGameTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(LevelPlayTest, PullOrderDecidesTheLevel) {
  const PullCase& c = GetParam();
  eng::Random::Seed(c.seed);
  AutoplayRequest req;
  req.level = c.level;
  req.pulls = c.pulls;
  req.timeLimit = 40.0f;
  AutoplayResult r = PlayLevel(req);
  ASSERT_TRUE(r.ran) << r.error;
  EXPECT_EQ(r.outcome, c.outcome) << AutoplayLine(r);
  EXPECT_EQ(r.templateNumber, c.level);
  if (r.outcome == "Fail") {
    EXPECT_EQ(r.ballsMoved, static_cast<float>(r.allBallCnt)) << AutoplayLine(r);
  }
  if (r.outcome == "Clear") {
    EXPECT_EQ(r.filledBowls, r.bowlCount);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(FirstTen, LevelPlayTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return Name(info.param); });

class LevelTemplateTest : public InGameTest {};

// Every template builds and holds what the game and the hint panel look for.
TEST_F(LevelTemplateTest, EveryOneOfTheThirtyTemplatesInstantiates) {
  std::set<std::string> colours;
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(eng::Format("Level {0}", n));
    eng::GameObject* root = eng::Templates::Instantiate(eng::Format("Prefabs/Level/Level {0}", n));
    ASSERT_NE(root, nullptr) << eng::Templates::LastError();
    Level* lv = root->GetComponent<Level>();
    ASSERT_NE(lv, nullptr);
    ASSERT_FALSE(lv->Bowls.empty());
    int real = 0;
    for (const Level::stBowl& b : lv->Bowls) {
      EXPECT_TRUE(b.tmBowl);
      EXPECT_GE(b.missionCnt, 0);
      real += b.missionCnt > 0;
    }
    EXPECT_GE(real, 1);
    for (const char* child : {"Bg", "Floor"}) {
      eng::GameObject* node = root->FindChild(child);
      ASSERT_NE(node, nullptr) << child;
      EXPECT_NE(node->GetComponent<eng::MeshRenderer>(), nullptr) << child;
    }
    EXPECT_FALSE(root->GetComponentsInChildren<Pin>().empty());
    EXPECT_EQ(root->GetComponentsInChildren<Hint>().size(), 1u);
    auto gens = root->GetComponentsInChildren<BallGen>();
    ASSERT_FALSE(gens.empty());
    for (BallGen* g : gens) {
      EXPECT_GT(g->genQty, 0);
      EXPECT_NE(g->gameObject().GetComponent<debugGizmo>(), nullptr);
    }
    colours.insert(eng::Format("{0} {1} {2}", lv->bgColor.r, lv->bgColor.g, lv->bgColor.b));
    eng::Destroy(root);
    Frames(1);
  }
  EXPECT_EQ(colours.size(), 30u) << "repeated layouts come in their own colours";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The tenth level brings every piece together.
TEST_F(LevelTemplateTest, LevelTenCombinesEveryKindOfPiece) {
  eng::GameObject* root = eng::Templates::Instantiate("Prefabs/Level/Level 10");
  ASSERT_NE(root, nullptr) << eng::Templates::LastError();
  Level* lv = root->GetComponent<Level>();
  int real = 0, fake = 0;
  for (const Level::stBowl& b : lv->Bowls) (b.missionCnt > 0 ? real : fake) += 1;
  EXPECT_EQ(real, 2);
  EXPECT_EQ(fake, 1);
  size_t pins = root->GetComponentsInChildren<Pin>().size();
  EXPECT_GE(pins, 2u);
  EXPECT_LE(pins, 4u);
  bool big = false;
  for (BallGen* g : root->GetComponentsInChildren<BallGen>()) big = big || (g->isBigBallGen && g->maxRadius > 1.3f);
  EXPECT_TRUE(big);
  std::set<std::string> kinds;
  root->Walk([&](eng::GameObject* g) {
    for (const auto& c : g->components()) kinds.insert(c->typeName());
    if (!g->tag().empty()) kinds.insert("#" + g->tag());
    return true;
  });
  for (const char* kind : {"Divider", "MathBlock", "#Hole"}) EXPECT_TRUE(kinds.count(kind)) << kind;
  int multiply = 0, minus = 0;
  for (auto* m : root->GetComponentsInChildren<MathBlock>()) (m->type == MathBlock::Etype::Multiple ? multiply : minus) += 1;
  EXPECT_GE(multiply, 1);
  EXPECT_GE(minus, 1);
}

}  // namespace
}  // namespace mf::test
