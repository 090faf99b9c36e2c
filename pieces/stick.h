// Stick: marks a stick skin model under a pin. isUpsideDown tells that the model is mounted
// turned over, so a pin pulled to the left turns it 180 degrees about its own vertical axis.
#pragma once
#include "engine/core/component.h"

namespace mf {

class Stick : public eng::Component {
 public:
  bool isUpsideDown = false;
};

}  // namespace mf
