#include "screens/gift_confetti.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/color.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/resources/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace mf {

MF_REGISTER_COMPONENT(GiftConfetti);

namespace {
// Party colours that read on the dark backdrop and on the white panel alike.
const char* const kColours[] = {"#FF4F6D", "#FFC83D", "#3CCB6A", "#3FA9F5", "#B86BFF", "#FF8A3D"};
}  // namespace

float GiftConfetti::Next01() {
  rng_ = rng_ * 1664525u + 1013904223u;  // the same burst on every machine: screenshots compare
  return float(rng_ >> 8) / float(1u << 24);
}

void GiftConfetti::Burst(glm::vec2 from) {
  ++bursts_;
  for (int i = 0; i < kPieces; ++i) {
    Piece p;
    eng::GameObject* go = eng::GameObject::Create("Confetti " + std::to_string(i + 1), &transform());
    auto* rt = go->AddComponent<eng::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
    rt->pivot = glm::vec2(0.5f);
    auto* img = go->AddComponent<eng::ui::Image>();
    img->sprite = "UI/White";
    img->raycastTarget = false;
    eng::ParseColor(kColours[i % std::size(kColours)], img->color);
    // Mostly upwards, in a wide fan, some fast and far, some slow and near.
    const float angle = 3.14159265f * (0.5f + (Next01() - 0.5f) * 1.5f);
    const float speed = 700.0f + 1100.0f * Next01();
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
    p.position = from + glm::vec2(Next01() - 0.5f, Next01() - 0.5f) * 60.0f;
    p.size = glm::vec2(14.0f + 10.0f * Next01(), 26.0f + 14.0f * Next01());
    p.spin = 8.0f + 14.0f * Next01();
    p.go = go;
    pieces_.push_back(p);
    Place(pieces_.back());
  }
}

void GiftConfetti::Place(Piece& p) const {
  auto* rt = p.go ? p.go->GetComponent<eng::ui::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchoredPosition = p.position;
  rt->sizeDelta = glm::vec2(p.size.x * std::abs(std::cos(p.spin * p.age)) + 3.0f, p.size.y);
  if (auto* img = p.go->GetComponent<eng::ui::Image>()) {
    const float left = 1.0f - p.age / kLife;
    img->color.a = std::clamp(left * 3.0f, 0.0f, 1.0f);  // fades over its last third
  }
}

void GiftConfetti::Update() {
  const float dt = eng::Engine::Get().time().deltaTime;
  for (Piece& p : pieces_) {
    p.age += dt;
    p.velocity.y -= kGravity * dt;
    p.velocity *= std::exp(-1.6f * dt);  // paper in air: the fling slows quickly
    p.position += p.velocity * dt;
    Place(p);
  }
  std::erase_if(pieces_, [](Piece& p) {
    if (p.age < kLife) return false;
    if (p.go && !p.go->destroying()) eng::Destroy(p.go.get());
    return true;
  });
}

void GiftConfetti::OnDestroy() { pieces_.clear(); }  // the pieces go with their parent

}  // namespace mf
