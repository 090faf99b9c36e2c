// Hint: a marker a level's author places where the hint hand should point. The hint panel
// asks the level's first marker to show the hand (OnHandPointing).
#pragma once
#include "engine/core/component.h"
#include "engine/resources/registry.h"

namespace mf {

class Hint : public eng::Component {
 public:
  enum class eDir { Left = 0, Right = 1 };

  eDir HandDir = eDir::Left;

  // Shows the pointing hand over this marker's world position.
  void OnHandPointing();
};

}  // namespace mf

MF_ENUM_NAMES(mf::Hint::eDir, "Left", "Right");
