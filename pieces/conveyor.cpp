#include "pieces/conveyor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "pieces/piece_fields.h"

namespace mf {

namespace {

constexpr float kDepth = 2.0f;         // as deep as the level's walls
constexpr float kStripeEvery = 0.9f;   // spacing of the stripes along the belt
constexpr float kRestGap = 0.08f;      // how far over the face a ball still lies on it
constexpr float kForget = 1.5f;        // a ball this far off the belt is no longer watched

}  // namespace

glm::vec3 Conveyor::CarryDirection() const {
  const glm::vec3 x = transform().right();
  return direction == EDir::Right ? x : -x;
}

glm::vec3 Conveyor::TopNormal() const {
  const glm::vec3 n = transform().up();
  return n.y < 0.0f ? -n : n;  // a belt laid from right to left is turned half round
}

bool Conveyor::Carries(const glm::vec3& centre, float radius) const {
  const glm::vec3 d = centre - transform().position();
  const float along = glm::dot(d, transform().right());
  const float over = glm::dot(d, TopNormal()) - 0.5f * kThickness;
  return std::fabs(along) <= 0.5f * length && over >= 0.0f && over <= radius + kRestGap;
}

void Conveyor::FixedStep() {
  const glm::vec3 dir = CarryDirection();
  std::erase_if(riders_, [&](const eng::Ref<eng::Rigidbody>& ref) {
    eng::Rigidbody* rb = ref.get();
    if (!rb || !rb->gameObject().activeInHierarchy()) return true;
    const glm::vec3 c = rb->transform().position();
    const float radius = 0.5f * rb->transform().lossyScale().x;
    if (Carries(c, radius)) {
      glm::vec3 v = rb->velocity();
      v += dir * (speed - glm::dot(v, dir));
      rb->SetVelocity(v);
      rb->WakeUp();
      return false;
    }
    // Watched until it is well clear of the belt; a ball that lands again starts a new contact.
    const glm::vec3 d = c - transform().position();
    return std::fabs(glm::dot(d, transform().right())) > 0.5f * length + radius + kForget ||
           std::fabs(glm::dot(d, transform().up())) > 0.5f * kThickness + 2.0f * radius + kForget;
  });
}

void Conveyor::Awake() {
  if (auto* box = gameObject().GetComponent<eng::BoxCollider>()) box->size = glm::vec3(length, kThickness, kDepth);
  if (eng::GameObject* model = gameObject().FindChild("Model"))
    model->transform().SetLocalScale(glm::vec3(length, kThickness, kDepth * 0.9f));
  // A roller at each end.
  for (const char* name : {"Roller A", "Roller B"})
    if (eng::GameObject* roller = gameObject().FindChild(name)) {
      glm::vec3 p = roller->transform().localPosition();
      const float side = std::string(name) == "Roller A" ? -1.0f : 1.0f;
      roller->transform().SetLocalPosition({side * 0.5f * length, p.y, p.z});
    }
  // Slanted stripes on the belt's front face; the template's one stripe is the pattern.
  eng::GameObject* holder = gameObject().FindChild("Stripes");
  if (!holder) return;
  eng::Transform* pattern = holder->transform().child(0);
  auto* look = pattern ? pattern->gameObject()->GetComponent<eng::MeshRenderer>() : nullptr;
  if (!look) return;
  const int count = std::max(1, static_cast<int>(length / kStripeEvery));
  stripes_.emplace_back(pattern->gameObject());
  for (int i = 1; i < count; ++i) {
    eng::GameObject* s = eng::GameObject::Create(pattern->gameObject()->name(), &holder->transform());
    s->transform().SetLocalPosition(pattern->localPosition());
    s->transform().SetLocalRotation(pattern->localRotation());
    s->transform().SetLocalScale(pattern->localScale());
    auto* r = s->AddComponent<eng::MeshRenderer>();
    r->mesh = look->mesh;
    r->SetMaterial(eng::Material::Load(look->materialPath));
    stripes_.emplace_back(s);
  }
  // The stripes lean the way the belt runs (turned in the belt's plane for a left-running one).
  if (direction == EDir::Left)
    holder->transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
  Update();
}

void Conveyor::OnDisable() {
  SteppedPiece::OnDisable();
  riders_.clear();
}

void Conveyor::Update() {
  // Drawing only: the stripes slide in scaled game time and wrap round the belt.
  stripeShift_ = std::fmod(stripeShift_ + speed * eng::Engine::Get().time().deltaTime, kStripeEvery);
  const float span = kStripeEvery * static_cast<float>(stripes_.size());
  for (size_t i = 0; i < stripes_.size(); ++i) {
    eng::GameObject* s = stripes_[i].get();
    if (!s) continue;
    float x = std::fmod(kStripeEvery * (static_cast<float>(i) + 0.5f) + stripeShift_, span) - 0.5f * span;
    glm::vec3 p = s->transform().localPosition();
    s->transform().SetLocalPosition({x, p.y, p.z});
  }
}

void Conveyor::OnCollisionEnter(const eng::Collision& collision) {
  eng::Rigidbody* rb = collision.rigidbody;
  if (!rb || !rb->gameObject().CompareTag("Ball")) return;
  for (auto& r : riders_)
    if (r.get() == rb) return;
  riders_.emplace_back(rb);
}

MF_REGISTER_COMPONENT(Conveyor, RangeField("speed", &Conveyor::speed, 0.2f, 20.0f),
                      eng::Field("direction", &Conveyor::direction),
                      RangeField("length", &Conveyor::length, 1.0f, 30.0f));

}  // namespace mf
