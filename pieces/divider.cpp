#include "pieces/divider.h"

#include "engine/physics/physics.h"
#include "engine/resources/registry.h"
#include "pieces/ball.h"

namespace mf {

void Divider::OnCollisionEnter(const eng::Collision& collision) {
  // The touching object is the one carrying the other rigid body.
  eng::GameObject* other = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
  if (!other || !other->CompareTag("Ball") || !other->activeInHierarchy()) return;
  Ball* ball = other->GetComponent<Ball>();
  if (ball && ball->type == Ball::Etype::Big) ball->OnDivide();
}

MF_REGISTER_COMPONENT(Divider);

}  // namespace mf
