// Conveyor: a solid belt that carries the balls resting on it along its length. Each fixed
// physics step (not each frame, so a run plays the same at any frame rate) every ball that
// lies on the belt's top face has its velocity along the belt set to the belt's speed; what
// it does across the belt (falling, bouncing) is left to the physics. A ball carried past an
// end falls off there. Stripes on the belt slide along at the belt's speed, so the player
// sees which way it runs. A belt that runs into a wall keeps pushing what it carries, so a
// level lets the balls off its end.
//
// The component sits on the object with the belt's box collider (a ball's contact tells the
// belt about the ball); its child "Model" is the visible belt and the stripes are made under
// its child "Stripes" when the belt starts; its children "Roller A" and "Roller B" go to
// its ends. Sizes come from the fields.
//
// Template fields: "speed" (units a second, 0.2 to 20), "direction" (Right: along the
// belt's local +x, Left: along -x), "length" (1 to 30).
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/resources/registry.h"
#include "pieces/piece_steps.h"

namespace eng {
class Rigidbody;
}

namespace mf {

class Conveyor : public SteppedPiece {
 public:
  enum class EDir { Right = 0, Left = 1 };

  float speed = 2.0f;
  EDir direction = EDir::Right;
  float length = 5.0f;

  static constexpr float kThickness = 0.4f;

  // The world direction the belt carries balls.
  glm::vec3 CarryDirection() const;
  // The normal of the belt's face that looks up (its local up, or down for a belt turned
  // half round): the face the balls ride on.
  glm::vec3 TopNormal() const;
  // Whether a ball of this centre and radius lies on the belt's top face.
  bool Carries(const glm::vec3& centre, float radius) const;
  // One fixed step: the balls on the belt get the belt's speed along it.
  void FixedStep() override;
  // Balls the belt has heard of since they touched it and that are still near it.
  size_t riders() const { return riders_.size(); }

  void Awake() override;
  void OnDisable() override;
  void Update() override;  // the stripes' slide (drawing only)
  void OnCollisionEnter(const eng::Collision& collision) override;

 private:
  std::vector<eng::Ref<eng::Rigidbody>> riders_;
  std::vector<eng::Ref<eng::GameObject>> stripes_;
  float stripeShift_ = 0.0f;
};

}  // namespace mf

MF_ENUM_NAMES(mf::Conveyor::EDir, "Right", "Left");
