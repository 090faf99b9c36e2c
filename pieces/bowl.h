// Bowl: a bottle with a target count of balls. Balls that come to rest in it are counted
// one by one (OnMoveDown), the bottle sinks a little with each, and its 3D label shows how
// many are still missing. At the target it is filled: a notification vibration and an
// emoji burst. A bottle that sinks onto the floor bursts: it counts as filled, blows the
// balls around it away (counting those not yet counted) and disappears. A target of 0 makes
// a fake bottle, filled from the start, with its own dark collar and a trap sign (a white
// cross on red, the template's "Trap" under the label) where a real bottle shows its count.
//
// The bottle's mouth is open so the balls are seen going in; its lid ("Cap", solid) only
// comes on once the bottle is full. The missing count stands on a dark plate (the label's
// child "Plate") that reads on every background, and a bottle that reaches the floor goes
// off in a burst of glass ("Prefabs/Fx/Fx BottleBurst").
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
  eng::Ref<eng::MeshRenderer> bottleCap;  // the lid's model
  eng::Ref<eng::GameObject> lid;          // the lid with its roof, shown once the bottle is full
  eng::Ref<eng::MeshRenderer> collar;     // the ring round the mouth; dark on a fake bottle
  eng::Ref<eng::GameObject> trapMark;     // hidden; shown on a fake bottle so it reads as a trap

  void Awake() override;
  void Start() override;

 private:
  void OnBoom();
  void ShowPlate();
  void ShowBurst();
  eng::Routine Boom(glm::vec3 boomPos);

  int _mGetCnt = -1;
  eng::Ref<eng::TextLabel3D> _text;
  bool _mIsOnsFloor = false;
  int _remainCnt = 0;
};

}  // namespace mf
