// InGameInit: the component of the in-game scene that prepares play when the scene comes
// up. It fixes the frame rate, makes sure the player's data is loaded, brings up the gift
// rewards, the game manager (whose creation builds the first level at once) and the scene
// loader, applies the developer's test level, and preloads the two end-of-level screens and
// the five emoji effects into the pool so the first level end takes them ready-made.
//
// It sits on the last object of the scene file, so the canvas and the cameras exist by the
// time its creation hook runs.
#pragma once
#include "engine/core/component.h"

namespace mf {

class InGameInit : public eng::Component {
 public:
  bool testMode = false;  // developer switch: force the stored level number to testLv
  int testLv = 1;

  void Awake() override;
};

}  // namespace mf
