// Bouncer: a spring pad. A ball that lands on its top face is thrown off along the pad's
// normal (its local up) at the pad's set speed, whatever it came in with; the pad squashes
// (its animation state "Squash"), a spring sound plays and the phone gives a short buzz.
// Big balls are thrown the same way. No ball comes to rest on a pad: one that lies on its
// face (wedged there by others, say) is thrown at the next fixed physics step. The pad is
// solid level geometry: the component sits on the object that carries the pad's box
// collider, so the contact reaches it.
//
// Template fields: "speed" (the throw speed, units a second, 1 to 40).
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "pieces/piece_steps.h"

namespace eng {
class Rigidbody;
}

namespace mf {

class Bouncer : public SteppedPiece {
 public:
  float speed = 12.0f;

  // Balls thrown so far (for tests and the tools).
  int throws() const { return throws_; }
  // Whether a ball of this centre and radius lies on the pad's face.
  bool OnFace(const glm::vec3& centre, float radius) const;

  void OnCollisionEnter(const eng::Collision& collision) override;
  void FixedStep() override;
  void OnDisable() override;

 private:
  void Throw(eng::Rigidbody& rb);

  std::vector<eng::Ref<eng::Rigidbody>> touching_;  // balls that touched the pad lately
  int throws_ = 0;
};

}  // namespace mf
