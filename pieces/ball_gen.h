// BallGen: a marker in a level template that produces the level's balls. Started once per
// level by the game manager, it adds its whole count to the level's ball total at once and
// then places one pooled ball per frame in the lower half of a disc below itself (the disc's
// radius is the debugGizmo radius on the same object).
#pragma once
#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace mf {

class BallGen : public eng::Component {
 public:
  float maxRadius = 1.0f;     // largest ball size (uniform scale = diameter)
  bool isRandomSize = true;   // each ball draws its size up to maxRadius
  bool isRandomPos = true;    // scatter in the half-disc; otherwise all at the generator
  int genQty = 0;             // balls to produce
  bool isBigBallGen = false;  // the debug overrides leave big-ball generators alone

  // Adds genQty to GameManager::AllBallCnt and starts producing; the first ball is placed
  // before this returns.
  void OnGenBall();

 private:
  eng::Routine Genball();
};

}  // namespace mf
