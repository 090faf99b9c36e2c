// BreakableWall: a solid wall that gives way. It carries its remaining hits on a 3D label
// (like a math block's number) and counts down by one for each ball that strikes it; at 0,
// or at once when a big ball strikes it, it breaks: a burst of shards (the bottle's burst
// effect, from the pool), a crack and a strong buzz, and the wall leaves the world (its
// object goes inactive, so what rested on it falls). Each ball strikes once (its rebounds
// are the same landing), and a ball only grazing the wall is no strike: the impact must
// reach kStrikeSpeed. The count is of balls, so a level's designer can count it out.
//
// The component sits on the object with the wall's box collider; its child "Model" is the
// visible slab and the first 3D label below it shows the count. Both are sized from the
// fields, so a level sets a wall's length without scaling its label.
//
// Template fields: "hits" (1 to 99), "length" (0.5 to 30), "thickness" (0.2 to 3).
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class TextLabel3D;
}

namespace mf {

class Ball;

class BreakableWall : public eng::Component {
 public:
  // Slowest impact (units a second, along the wall's normal) that counts as a strike.
  static constexpr float kStrikeSpeed = 1.0f;

  int hits = 3;
  float length = 4.0f;
  float thickness = 0.8f;

  int remaining() const { return remaining_; }
  bool broken() const { return broken_; }

  void Awake() override;
  void Start() override;
  void OnCollisionEnter(const eng::Collision& collision) override;

 private:
  void ShowCount();
  void Break();

  struct Struck {
    eng::Ref<Ball> ball;
    int life = 0;  // the ball's life (pooled balls come back)
  };
  std::vector<Struck> struck_;
  int remaining_ = 0;
  bool broken_ = false;
  eng::Ref<eng::TextLabel3D> label_;
};

}  // namespace mf
