// Ball generators: the whole count joins the level's total at once, then one pooled ball
// per frame per generator, placed in the half-disc below it (or exactly on it).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include <glm/glm.hpp>

#include "pieces/debug_gizmo.h"
#include "tests/pieces/ball_fixture.h"

namespace mf::test {
namespace {

class BallGenTest : public PiecesTest {
 protected:
  // Balls of every generator, the keeper included.
  std::map<std::string, int> CountByGenerator() {
    std::map<std::string, int> counts;
    for (Ball* b : level()->gameObject().GetComponentsInChildren<Ball>())
      if (b->generator) counts[b->generator->gameObject().name()]++;
    return counts;
  }
};

TEST_F(BallGenTest, CountsJoinTheTotalAtOnceAndBallsComeOnePerFrame) {
  ASSERT_TRUE(StartLevel(10));
  // 20 + 15 + 3 + 3 + 0, and the keeper's one.
  EXPECT_EQ(gm->AllBallCnt, 42);
  const std::map<std::string, int> qty{{"Gen A", 20}, {"Gen B", 15}, {"Gen C", 3}, {"Gen D", 3}, {"Keeper", 1}};
  for (int frame = 0; frame <= 22; ++frame) {
    auto counts = CountByGenerator();
    for (auto& [name, n] : qty)
      EXPECT_EQ(counts[name], std::min(n, frame + 1)) << name << " after " << frame << " frames";
    EXPECT_EQ(counts.count("Gen E"), 0u);
    Frames(1);
  }
  EXPECT_EQ(gm->AllBallCnt, 42);
}

TEST_F(BallGenTest, BallsArePlacedInTheHalfDiscBelowTheGenerator) {
  ASSERT_TRUE(StartLevel(10));
  std::set<Ball*> seen;
  int checked = 0;
  for (int frame = 0; frame < 22; ++frame) {
    // A ball placed in this frame has not been moved by physics yet.
    for (Ball* b : level()->gameObject().GetComponentsInChildren<Ball>()) {
      if (!seen.insert(b).second || IsKeeper(b)) continue;
      BallGen* gen = b->generator.get();
      ASSERT_NE(gen, nullptr);
      const glm::vec3 g = gen->transform().position();
      const glm::vec3 p = b->transform().position();
      const float r = gen->gameObject().GetComponent<debugGizmo>()->radius;
      SCOPED_TRACE(gen->gameObject().name());
      if (gen->isRandomPos) {
        EXPECT_LE(p.y, g.y + 1e-4f);
        EXPECT_LE(glm::length(glm::vec2(p.x - g.x, p.y - g.y)), r + 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 2 * g.z);  // the generator's depth is added once more
      } else {
        EXPECT_EQ(p, g);
      }
      if (!gen->isRandomSize) {
        EXPECT_EQ(b->transform().localScale().x, gen->maxRadius);
      }
      ++checked;
    }
    Frames(1);
  }
  EXPECT_EQ(checked, 41);
}

TEST_F(BallGenTest, ASkinChangeMidRunDoesNotChangeTheRun) {
  ASSERT_TRUE(StartLevel(10));
  Frames(2);
  // The fixture has no template for skin 1: a run that re-read the skin would stop here.
  UserManager::Inst()->SetSelectedBall(1);
  Frames(25);
  EXPECT_EQ(CountByGenerator()["Gen A"], 20);
  EXPECT_EQ(CountByGenerator()["Gen B"], 15);
}

}  // namespace
}  // namespace mf::test
