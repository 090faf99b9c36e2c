#include "screens/coin_flight.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/resources/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_system.h"

namespace mf {

MF_REGISTER_COMPONENT(CoinFlight);

int CoinFlight::CoinsFor(int amount) { return amount <= 0 ? 0 : std::min(amount, kMaxCoins); }

void CoinFlight::Launch(glm::vec2 from, glm::vec2 to, int before, int after) {
  Finish();
  for (Coin& c : coins_)
    if (c.go) eng::Destroy(c.go.get());
  coins_.clear();
  landed_ = 0;
  time_ = 0.0f;
  from_ = from;
  to_ = to;
  before_ = shown_ = before;
  after_ = after;
  // The coins are placed in this object's rectangle, which the host stretches over the canvas.
  eng::ui::Geom host;
  origin_ = eng::ui::System().GeomOf(&gameObject(), host) ? host.min : glm::vec2(0.0f);
  const int n = CoinsFor(after - before);
  for (int i = 0; i < n; ++i) {
    Coin c;
    eng::GameObject* go = eng::GameObject::Create("Coin " + std::to_string(i + 1), &transform());
    auto* rt = go->AddComponent<eng::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->pivot = glm::vec2(0.5f);
    auto* img = go->AddComponent<eng::ui::Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
    img->preserveAspect = true;
    // Out of the box in a fan, each a little further round than the last.
    const float angle = 2.4f * float(i) + 0.6f;
    c.out = from + glm::vec2(std::cos(angle), std::sin(angle)) * (40.0f + 8.0f * float(i % 3));
    c.delay = kGap * float(i);
    c.go = go;
    coins_.push_back(c);
    Place(coins_.back(), 0.0f);
  }
}

void CoinFlight::Place(Coin& c, float age) const {
  auto* rt = c.go ? c.go->GetComponent<eng::ui::RectTransform>() : nullptr;
  if (!rt) return;
  c.go->SetActive(age >= 0.0f);  // each coin shows from its own start
  glm::vec2 p;
  float size = startSize;
  if (age < kBurst) {
    p = glm::mix(from_, c.out, eng::ui::Eased(eng::ui::Ease::OutQuad, std::max(age, 0.0f) / kBurst));
  } else {
    // A curve bowed to the side of the straight way, faster towards the end.
    const float t = std::clamp((age - kBurst) / kFlight, 0.0f, 1.0f);
    const float s = t * t * (3.0f - 2.0f * t) * 0.4f + t * t * 0.6f;
    const glm::vec2 way = to_ - c.out;
    const glm::vec2 bow = c.out + way * 0.5f + glm::vec2(way.y, -way.x) * 0.25f;
    p = glm::mix(glm::mix(c.out, bow, s), glm::mix(bow, to_, s), s);
    size = glm::mix(startSize, endSize, s);
  }
  rt->anchoredPosition = p - origin_;
  rt->sizeDelta = glm::vec2(size);
}

void CoinFlight::Land(Coin& c, bool announce) {
  if (c.landed) return;
  c.landed = true;
  ++landed_;
  if (c.go) eng::Destroy(c.go.get());
  // The rise shared out over the coins; the last one brings the total.
  const int n = int(coins_.size());
  shown_ = landed_ >= n ? after_ : before_ + int((long long)(after_ - before_) * landed_ / n);
  if (announce && onLand) onLand();
}

void CoinFlight::Finish() {
  for (Coin& c : coins_) Land(c, false);
  shown_ = after_;
}

void CoinFlight::Update() {
  if (!flying()) return;
  time_ += eng::Engine::Get().time().deltaTime;
  for (Coin& c : coins_) {
    if (c.landed) continue;
    const float age = time_ - c.delay;
    if (age >= kBurst + kFlight)
      Land(c, true);
    else
      Place(c, age);
  }
}

}  // namespace mf
