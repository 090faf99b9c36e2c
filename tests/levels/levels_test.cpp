// The game's own levels, played headless the way a player would: real balls, real bottles,
// real physics, pins pulled with scripted pointer drags. Every level has a pull order that
// clears it, and from level 3 on a pull order that fails it, both from the level's design
// data (check-levels plays every order; these are the ones a player would try first).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "data/user_manager.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "foundation/pell_config.h"
#include "game/game_manager.h"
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

// "2-1-3" as pin numbers.
std::vector<int> Pulls(const std::string& order) {
  std::vector<int> out;
  size_t at = 0;
  while (at < order.size()) {
    size_t dash = order.find('-', at);
    out.push_back(std::stoi(order.substr(at, dash - at)));
    at = dash == std::string::npos ? order.size() : dash + 1;
  }
  return out;
}

// The first pull order a solution's text names ("2 before 1: 2-1-3 or 2-3-1" names 2-1-3), or
// its single pin.
std::string FirstOrder(const std::string& solution) {
  static const std::regex order(R"(\d+(-\d+)+)"), pin(R"(\d+)");
  std::smatch m;
  if (std::regex_search(solution, m, order) || std::regex_search(solution, m, pin)) return m.str();
  return "1";
}

// Each level's designed solution (the first one its design data gives) and, from level 3 on,
// the order its design names as wrong, each played with two of the seeds check-levels plays.
std::vector<PullCase> Cases() {
  std::ifstream in(DefaultAssets() + "/Resources/Prefabs/Level/Design.json");
  const nlohmann::json design = nlohmann::json::parse(in, nullptr, false);
  std::vector<PullCase> orders;
  for (int n = 1; n <= PellConfig::MAX_STAGE; ++n) {
    const nlohmann::json level = design.is_object() ? design.value(std::to_string(n), nlohmann::json()) : nlohmann::json();
    if (!level.is_object()) continue;  // named by DesignNamesEveryLevelsOrders
    orders.push_back({n, Pulls(FirstOrder(level.value("solution", ""))), "Clear", 0});
    if (level.contains("wrong")) orders.push_back({n, Pulls(level.value("wrong", "")), "Fail", 0});
  }
  std::vector<PullCase> out;
  for (unsigned seed : {2u, 3u})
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
  req.timeLimit = 90.0f;  // the slowest decisions need the play area's count of resting balls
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

INSTANTIATE_TEST_SUITE_P(AllThirty, LevelPlayTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return Name(info.param); });

class LevelTemplateTest : public InGameTest {};

// The play test above takes its orders from the design data: every level, the ones being
// made beyond the game's last included, names a solution, from level 3 on an order that
// fails it, and the pieces the designers' page lists.
TEST_F(LevelTemplateTest, DesignNamesEveryLevelsOrders) {
  std::ifstream in(DefaultAssets() + "/Resources/Prefabs/Level/Design.json");
  const nlohmann::json design = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(design.is_object());
  for (int n = 1; n <= PellConfig::MAX_STAGE || eng::Templates::Exists(eng::Format("Prefabs/Level/Level {0}", n)); ++n) {
    SCOPED_TRACE(n);
    const nlohmann::json level = design.value(std::to_string(n), nlohmann::json());
    ASSERT_TRUE(level.is_object());
    EXPECT_FALSE(level.value("solution", "").empty());
    if (n >= 3) {
      EXPECT_FALSE(level.value("wrong", "").empty());
    }
    EXPECT_NE(level.value("pieces", "").find(" pin"), std::string::npos) << level.value("pieces", "");
  }
}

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

// No two levels share a layout: the pieces and where they stand differ.
TEST_F(LevelTemplateTest, EveryLevelHasItsOwnLayout) {
  std::map<std::string, int> seen;
  for (int n = 1; n <= 30; ++n) {
    eng::GameObject* root = eng::Templates::Instantiate(eng::Format("Prefabs/Level/Level {0}", n));
    ASSERT_NE(root, nullptr) << eng::Templates::LastError();
    std::string layout;
    root->Walk([&](eng::GameObject* g) {
      if (g == root || g->name() == "Bg") return true;
      glm::vec3 p = g->transform().position();
      layout += eng::Format("{0}@{1},{2};", g->name(), static_cast<int>(std::lround(p.x * 10)),
                            static_cast<int>(std::lround(p.y * 10)));
      return true;
    });
    auto [it, fresh] = seen.emplace(layout, n);
    EXPECT_TRUE(fresh) << "level " << n << " has the layout of level " << it->second;
    eng::Destroy(root);
    Frames(1);
  }
}

// Every pin's knob is at least 60 px from the sides of a 720 px wide screen, in the in-game
// scene's own camera, so a thumb can always get hold of it.
TEST_F(LevelTemplateTest, EveryKnobIsWithinReachOfTheThumb) {
  ASSERT_EQ(eng::Screen::width(), 720);
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(eng::Format("Level {0}", n));
    eng::Engine::Reset();  // a fresh game for each level, as at start-up
    UserManager* user = UserManager::Inst();
    if (!user->isLoaded()) user->OnLoad();
    user->SetLevel(n);
    ASSERT_TRUE(eng::Engine::Get().LoadScene("InGame"));
    Frames(1);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    Level* lv = GameManager::Inst()->level();
    ASSERT_NE(lv, nullptr);
    for (Pin* pin : lv->gameObject().GetComponentsInChildren<Pin>()) {
      eng::GameObject* head = nullptr;
      pin->gameObject().Walk([&](eng::GameObject* g) {
        if (!head && g->name() == "Head" && g->activeInHierarchy()) head = g;
        return !head;
      });
      ASSERT_NE(head, nullptr);
      const glm::vec3 c = head->transform().position();
      const float r = 0.5f * head->transform().lossyScale().x;
      const float left = cam->WorldToScreenPoint(c - glm::vec3(r, 0.0f, 0.0f)).x;
      const float right = cam->WorldToScreenPoint(c + glm::vec3(r, 0.0f, 0.0f)).x;
      EXPECT_GE(std::min(left, right), 60.0f) << pin->transform().parent()->gameObject()->name();
      EXPECT_LE(std::max(left, right), 720.0f - 60.0f) << pin->transform().parent()->gameObject()->name();
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The first thirty levels use every kind of piece between them: big balls and dividers,
// multiply and minus blocks, holes, fake bottles and levels with two real bottles.
TEST_F(LevelTemplateTest, TheThirtyLevelsUseEveryKindOfPiece) {
  std::set<std::string> kinds;
  for (int n = 1; n <= 30; ++n) {
    eng::GameObject* root = eng::Templates::Instantiate(eng::Format("Prefabs/Level/Level {0}", n));
    ASSERT_NE(root, nullptr) << eng::Templates::LastError();
    Level* lv = root->GetComponent<Level>();
    int real = 0;
    for (const Level::stBowl& b : lv->Bowls) {
      if (b.missionCnt > 0) ++real;
      else kinds.insert("fake bottle");
    }
    if (real >= 2) kinds.insert("two real bottles");
    for (BallGen* g : root->GetComponentsInChildren<BallGen>())
      if (g->isBigBallGen && g->maxRadius > 1.3f) kinds.insert("big ball");
    for (auto* m : root->GetComponentsInChildren<MathBlock>())
      kinds.insert(m->type == MathBlock::Etype::Multiple ? "multiply" : "minus");
    root->Walk([&](eng::GameObject* g) {
      for (const auto& c : g->components()) kinds.insert(c->typeName());
      if (!g->tag().empty()) kinds.insert("#" + g->tag());
      return true;
    });
    eng::Destroy(root);
  }
  for (const char* kind : {"Divider", "#Hole", "multiply", "minus", "fake bottle", "two real bottles", "big ball"})
    EXPECT_TRUE(kinds.count(kind)) << kind;
}

}  // namespace
}  // namespace mf::test
