// Bowl: a bottle with a target count of balls. Balls that come to rest in it are counted
// one by one (OnMoveDown), the bottle sinks a little with each, and its 3D label shows how
// many are still missing. At the target it is filled: a notification vibration and an
// emoji burst. A bottle that sinks onto the floor bursts: it counts as filled, blows the
// balls around it away (counting those not yet counted) and disappears. A target of 0 makes
// a fake bottle, filled from the start, with its own cap.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
class MeshRenderer;
class Routine;
class TextLabel3D;
}  // namespace eng

namespace mf {

class Bowl : public eng::Component {
 public:
  // Creates a bottle of the player's bowl skin under the current level's node.
  static Bowl* OnCreate();

  int GetCnt() const { return _mGetCnt; }
  void SetGetCnt(int value);
  // One more ball lies in the bottle.
  void OnMoveDown();
  bool isOnFloor() const { return _mIsOnsFloor; }
  void SetIsOnFloor(bool value);
  // An emoji burst not taken from the pool (for scene wiring).
  eng::GameObject* FxEmoji();

  bool isFilled = false;
  int targetCnt = 0;
  eng::Ref<eng::MeshRenderer> bottleCap;

  void Start() override;

 private:
  void OnBoom();
  eng::Routine Boom(glm::vec3 boomPos);

  int _mGetCnt = -1;
  eng::Ref<eng::TextLabel3D> _text;
  bool _mIsOnsFloor = false;
  int _remainCnt = 0;
};

}  // namespace mf
