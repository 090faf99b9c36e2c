// UIHint: the help offered when a level starts again after a failure. The hint button
// (paid by an interstitial) shows the hand over the level's hint marker; the skip button
// (paid by a rewarded video) moves on to the next level. Pressing a pin closes it.
// Created from "Prefabs/UI/Hint" under the popup root and destroyed on close.
#pragma once
#include <glm/vec3.hpp>

#include "data/game_screens.h"
#include "engine/core/ref.h"
#include "screens/ui_base.h"

namespace mf {

class UIHint : public PellUIBase<UIHint> {
 public:
  // Creates the panel under the popup root when none exists; nullptr otherwise.
  static UIHint* OnCreate();
  void OnHintShow();  // the interstitial is over: show the hand and close
  void OnClose();

  void OnEnable() override;

  eng::Ref<eng::GameObject> btnHint, btnSkip, goSkipNotAvailable;

 private:
  void OnHint();
  void OnSkip();
  void rewardCallBack(bool _error);

  bool wired_ = false;  // the buttons' clicks are attached once
};

// HandPointing: the hand that points at the hint marker, bobbing towards it. One at a
// time, from "Prefabs/UI/HandPointing (Left|Right)" under the popup root.
class HandPointing : public PellUIBase<HandPointing> {
 public:
  using eDir = GameScreens::HandSide;

  // Creates the hand over the world point `targetPos` as the main camera sees it; nullptr
  // when a hand is shown already.
  static HandPointing* OnCreate(eDir dir, const glm::vec3& targetPos);
  void OnDelete();

  void Update() override;

 private:
  float time_ = 0.0f;
};

}  // namespace mf
