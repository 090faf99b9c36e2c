// ParticleCallBack: sits on the particle-system child of a pooled effect and gives the
// effect (its parent object) back to the pool once the particles have stopped.
#pragma once
#include "engine/core/component.h"

namespace mf {

class ParticleCallBack : public eng::Component {
 public:
  void Start() override;  // asks the particle system to report its stop
  void OnParticleSystemStopped() override;
};

}  // namespace mf
