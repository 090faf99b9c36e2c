// A full run on fixture level 4: 300 balls wait in a funnel behind a gate pin; the gate is
// dragged out through the real pointer path, and the balls run down two slanted pins into a
// bottle and onto the floor between two walls. Afterwards no ball may have left the level
// or be stuck inside a wall, a pin, the floor or the bottle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/scripted_pointer.h"
#include "engine/physics/physics.h"
#include "pieces/pin.h"
#include "tests/pieces/pieces_b_fixture.h"

namespace mf::test {
namespace {

using MazeTest = PiecesBTest;

float RadiusOf(const Ball* b) { return 0.5f * b->transform().lossyScale().x; }

TEST_F(MazeTest, ThreeHundredBallsRunThroughAPinMazeIntoABottleAndStayInsideTheLevel) {
  StartLevel(4);
  ASSERT_NE(level(), nullptr);
  ASSERT_EQ(gm->AllBallCnt, 300);
  Frames(6 * 60);  // every ball is made and has come to rest on the gate
  ASSERT_EQ(Balls().size(), 300u);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 0.0f);  // nothing got past the gate

  Pin* gate = Find("Gate Pivot/Gate")->GetComponent<Pin>();
  ASSERT_NE(gate, nullptr);
  glm::vec3 grip = gate->transform().TransformPoint({0.0f, -0.5f, 0.0f});
  eng::ScriptedPointer pointer;
  pointer.Press(grip).Move(grip + glm::vec3(7.0f, 0.0f, 0.0f), 20).Release();
  pointer.Run();
  EXPECT_TRUE(gate->isPull);
  Frames(12 * 60);

  Bowl* bottle = BowlAt(0);
  ASSERT_NE(bottle, nullptr);
  EXPECT_TRUE(bottle->isFilled) << bottle->GetCnt() << " balls in the bottle";
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);

  // Inner faces of the walls at x = +-7.25; the floor's top at y = 0.
  std::vector<Ball*> balls = Balls();
  ASSERT_EQ(balls.size(), 300u);
  int outside = 0, inSolid = 0, overlapping = 0;
  for (Ball* b : balls) {
    glm::vec3 p = b->transform().position();
    float r = RadiusOf(b);
    bool in = std::abs(p.x) <= 7.25f - r + 0.05f && p.y >= r - 0.05f && p.y < 26.0f && std::abs(p.z) < 1e-3f;
    if (!in) {
      ++outside;
      ADD_FAILURE() << "ball outside the level at (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    // A ball resting on a solid sinks into it by a few hundredths of its radius at most;
    // a quarter of its radius inside means it went into or through it.
    for (eng::Collider* c : eng::Physics::OverlapSphere(p, 0.75f * r)) {
      if (c->isTrigger || c->gameObject().GetComponentInParent<Ball>()) continue;
      ++inSolid;
      ADD_FAILURE() << "ball at (" << p.x << ", " << p.y << ") inside " << c->gameObject().name();
    }
  }
  for (size_t i = 0; i < balls.size(); ++i)
    for (size_t j = i + 1; j < balls.size(); ++j) {
      float d = glm::length(balls[i]->transform().position() - balls[j]->transform().position());
      if (d < 0.8f * (RadiusOf(balls[i]) + RadiusOf(balls[j]))) ++overlapping;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(inSolid, 0);
  EXPECT_EQ(overlapping, 0);
}

}  // namespace
}  // namespace mf::test
