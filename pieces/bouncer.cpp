#include "pieces/bouncer.h"

#include <cmath>

#include "engine/fx/animation.h"
#include "engine/physics/physics.h"
#include "game/game_audio.h"
#include "pieces/piece_fields.h"
#include "services/haptics.h"

namespace mf {

namespace {

constexpr float kFaceGap = 0.1f;  // how far over the face a ball still lies on it
constexpr float kForget = 1.5f;   // a ball this far off the pad is no longer watched

glm::vec3 HalfSize(const eng::GameObject& go) {
  const auto* box = go.GetComponent<eng::BoxCollider>();
  return box ? 0.5f * box->size : glm::vec3(0.0f);
}

float Radius(const eng::Rigidbody& rb) { return 0.5f * rb.transform().lossyScale().x; }

}  // namespace

bool Bouncer::OnFace(const glm::vec3& centre, float radius) const {
  const glm::vec3 half = HalfSize(gameObject());
  const glm::vec3 d = centre - transform().position();
  const float along = glm::dot(d, transform().right());
  const float over = glm::dot(d, transform().up()) - half.y;
  return std::fabs(along) <= half.x && over >= -kFaceGap && over <= radius + kFaceGap;
}

void Bouncer::OnCollisionEnter(const eng::Collision& collision) {
  eng::Rigidbody* rb = collision.rigidbody;
  if (!rb || !rb->gameObject().CompareTag("Ball") || !rb->gameObject().activeInHierarchy()) return;
  bool known = false;
  for (auto& t : touching_) known = known || t.get() == rb;
  if (!known) touching_.emplace_back(rb);
  // Only a ball on the pad's face is thrown; one that brushes its side or underside is not.
  const glm::vec3 normal = transform().up();
  if (glm::dot(rb->transform().position() - transform().position(), normal) <= 0.0f) return;
  Throw(*rb);
}

void Bouncer::FixedStep() {
  const glm::vec3 normal = transform().up();
  std::erase_if(touching_, [&](const eng::Ref<eng::Rigidbody>& ref) {
    eng::Rigidbody* rb = ref.get();
    if (!rb || !rb->gameObject().activeInHierarchy()) return true;
    const glm::vec3 c = rb->transform().position();
    const float r = Radius(*rb);
    // A ball lying on the face that is not on its way out goes now.
    if (OnFace(c, r) && glm::dot(rb->velocity(), normal) < 0.5f * speed) Throw(*rb);
    return glm::length(c - transform().position()) > glm::length(HalfSize(gameObject())) + 2.0f * r + kForget;
  });
}

void Bouncer::OnDisable() {
  SteppedPiece::OnDisable();
  touching_.clear();
}

void Bouncer::Throw(eng::Rigidbody& rb) {
  rb.SetVelocity(transform().up() * speed);
  rb.WakeUp();
  ++throws_;
  if (auto* anim = gameObject().GetComponent<eng::Animation>()) anim->Play("Squash", 0);
  GameAudio::Inst()->PlayUnlessSounding("Bounce");
  Haptics::Inst()->Impact(1);
}

MF_REGISTER_COMPONENT(Bouncer, RangeField("speed", &Bouncer::speed, 1.0f, 40.0f));

}  // namespace mf
