// Bouncer: a spring pad. A ball that lands on its top face is thrown off along the pad's
// normal (its local up) at the pad's set speed, whatever it came in with; the pad squashes
// (its animation state "Squash"), a spring sound plays and the phone gives a short buzz.
// Big balls are thrown the same way. The pad is solid level geometry: the component sits
// on the object that carries the pad's collider, so the contact reaches it.
//
// Template fields: "speed" (the throw speed, units a second, 1 to 40).
#pragma once
#include "engine/core/component.h"

namespace mf {

class Bouncer : public eng::Component {
 public:
  float speed = 12.0f;

  // Balls thrown so far (for tests and the tools).
  int throws() const { return throws_; }

  void OnCollisionEnter(const eng::Collision& collision) override;

 private:
  int throws_ = 0;
};

}  // namespace mf
