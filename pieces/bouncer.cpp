#include "pieces/bouncer.h"

#include <glm/glm.hpp>

#include "engine/fx/animation.h"
#include "engine/physics/physics.h"
#include "game/game_audio.h"
#include "pieces/piece_fields.h"
#include "services/haptics.h"

namespace mf {

void Bouncer::OnCollisionEnter(const eng::Collision& collision) {
  eng::Rigidbody* rb = collision.rigidbody;
  if (!rb || !rb->gameObject().CompareTag("Ball") || !rb->gameObject().activeInHierarchy()) return;
  // Only a ball on the pad's face is thrown; one that brushes its side or underside is not.
  const glm::vec3 normal = transform().up();
  if (glm::dot(rb->transform().position() - transform().position(), normal) <= 0.0f) return;
  rb->SetVelocity(normal * speed);
  rb->WakeUp();
  ++throws_;
  if (auto* anim = gameObject().GetComponent<eng::Animation>()) anim->Play("Squash", 0);
  GameAudio::Inst()->PlayUnlessSounding("Bounce");
  Haptics::Inst()->Impact(1);
}

MF_REGISTER_COMPONENT(Bouncer, RangeField("speed", &Bouncer::speed, 1.0f, 40.0f));

}  // namespace mf
