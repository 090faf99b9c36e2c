// Breakable walls (tests/fixtures/piece_kinds levels 3 and 4): each ball's strike counts down
// the wall's label, a ball resting on it strikes no more, the last strike or one big ball
// breaks it, and what it held falls on to be counted as usual.
#include <gtest/gtest.h>

#include "engine/text/text_label_3d.h"
#include "pieces/breakable_wall.h"
#include "tests/pieces/piece_kinds_fixture.h"

namespace mf::test {
namespace {

using BreakableWallTest = PieceKindTest;

TEST_F(BreakableWallTest, StrikesCountDownAndTheLastOrABigBallBreaksTheWall) {
  StartLevel(3);
  std::vector<BreakableWall*> walls = All<BreakableWall>();
  ASSERT_EQ(walls.size(), 3u);
  std::vector<eng::Ref<BreakableWall>> refs(walls.begin(), walls.end());
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, 15.0f));
  Frames(180);  // the ball left lying on the first wall strikes it no more
  struct Case {
    const char* what;
    bool broken;
    int remaining;
  };
  const Case cases[] = {{"one ball on a 2-hit wall", false, 1},
                        {"two balls on a 2-hit wall", true, 0},
                        {"a big ball on a 9-hit wall", true, 0}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].what);
    BreakableWall* wall = refs[i].get();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->broken(), cases[i].broken);
    EXPECT_EQ(wall->remaining(), cases[i].remaining);
    EXPECT_EQ(wall->gameObject().activeSelf(), !cases[i].broken) << "a broken wall leaves the world";
    if (!cases[i].broken) {
      auto* label = wall->gameObject().GetComponentInChildren<eng::TextLabel3D>(true);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), "1");
    }
  }
  // What the broken walls held fell through to the floor; the first wall's ball still lies on it.
  int below = 0, onTop = 0;
  for (Ball* b : All<Ball>()) (b->transform().position().y < -5.0f ? below : onTop) += 1;
  EXPECT_EQ(onTop, 1);
  EXPECT_EQ(below, 3);  // the two small balls and the big one
}

TEST_F(BreakableWallTest, ThreeStrikesBreakTheWallAndItsBallsFillTheBottleBelow) {
  StartLevel(4);
  ASSERT_TRUE(RunUntil([&] { return Decided(); }, 10.0f));
  EXPECT_EQ(gm->state(), GameManager::eState::Clear);
  ASSERT_EQ(level()->bowlList.size(), 1u);
  EXPECT_EQ(level()->bowlList[0]->GetCnt(), 3);
  EXPECT_FLOAT_EQ(gm->BallsMoved(), 3.0f);
}

}  // namespace
}  // namespace mf::test
