// Floor: sits on the floor's trigger volume (the floor's solid collider, tagged "Floor",
// is what balls land on). A bottle that sinks into the volume while the level runs has its
// collider switched off and bursts (Bowl::SetIsOnFloor).
#pragma once
#include "engine/core/component.h"

namespace mf {

class Floor : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace mf
