// PlayArea: the referee that keeps every level decidable. It sits on a child of the level
// and watches the level's balls each frame while the level runs:
// - a ball whose centre leaves the box around the frame (a kill volume, not a wall) is
//   lost: it counts as settled once, like a ball on the floor, and goes back to the pool;
// - once every pin is out and no uncounted ball has moved for `restSeconds`, the balls still
//   uncounted (resting on a ledge, a rim or a lid) are counted where they rest.
// Without these a single stray ball would keep BallsMoved below AllBallCnt for good.
//
// Template fields: "halfSize" (x, y half extents of the box around the object's position),
// "restSeconds" (quiet time before the resting balls are counted).
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace mf {

class Level;

class PlayArea : public eng::Component {
 public:
  glm::vec2 halfSize{7.6f, 28.0f};
  float restSeconds = 3.0f;

  // True when the world point lies inside the box.
  bool Contains(const glm::vec3& world) const;
  // Seconds that every uncounted ball has been still with every pin out (0 while one moves).
  float quietSeconds() const { return quiet_; }

  void Update() override;

 private:
  Level* OwnLevel();
  bool EveryPinOut(Level& level);

  float quiet_ = 0.0f;
};

}  // namespace mf
