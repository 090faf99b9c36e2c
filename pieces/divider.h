// Divider: a solid piece that splits big balls into many small ones on contact. It does
// not look at the level's state.
#pragma once
#include "engine/core/component.h"

namespace mf {

class Divider : public eng::Component {
 public:
  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace mf
