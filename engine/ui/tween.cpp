/*
 * Runs timed tracks that write an eased value into an object's scale, position, alpha or colour.
 * The free functions wrap each change in a callback and hand it to the one Tweener on the target
 * object, which they add on first use. Each Update advances the tracks, applies the eased fraction
 * and drops those that reach their end.
 */
#include "engine/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

// The input is clamped but the result is not: OutBack at t = 0.5 gives about 1.088, so callbacks
// must accept fractions above 1.
float Eased(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1.0f;
      return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    }
    case Ease::OutElastic:
      // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
      if (t <= 0.0f || t >= 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * 2.0943951f) + 1.0f;
  }
  return t;
}

void Tweener::Add(Track t) {
  // The start value is written at once, even before a delay, so the old value does not show while
  // waiting. With neither delay nor duration the end value is written instead; `done` still waits
  // for Update or Finish.
  if (t.apply) t.apply(Eased(t.ease, t.duration <= 0.0f && t.delay <= 0.0f ? 1.0f : 0.0f));
  tracks_.push_back(std::move(t));
}

void Tweener::Finish() {
  // The list is emptied first, so a callback can Add a track without disturbing this loop. Tracks
  // still in their delay finish too, so a pending After call runs early.
  auto tracks = std::move(tracks_);
  tracks_.clear();
  for (auto& t : tracks) {
    if (t.apply) t.apply(Eased(t.ease, 1.0f));
    if (t.done) t.done();
  }
}

void Tweener::Update() {
  const float dt = Engine::Get().time().deltaTime;
  std::vector<std::function<void()>> finished;
  for (size_t i = 0; i < tracks_.size();) {
    Track& t = tracks_[i];
    t.time += dt;
    // With delay 0.2, duration 0.5 and time 0.45, local is 0.25 and f is 0.5.
    const float local = t.time - t.delay;
    if (local < 0.0f) {
      ++i;
      continue;
    }
    const float f = t.duration > 0.0f ? local / t.duration : 1.0f;
    if (t.apply) t.apply(Eased(t.ease, f));
    if (f >= 1.0f) {
      // Callbacks wait until the loop ends, because they may change `tracks_`.
      if (t.done) finished.push_back(t.done);
      tracks_.erase(tracks_.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
  for (auto& fn : finished) fn();
}

namespace {
Tweener& TweenerOf(GameObject* go) {
  if (Tweener* t = go->GetComponent<Tweener>()) return *t;
  return *go->AddComponent<Tweener>();
}
}  // namespace

namespace Tween {

void Scale(GameObject* go, glm::vec2 from, glm::vec2 to, float seconds, Ease ease, float delay) {
  if (!go) return;
  Ref<GameObject> ref = go;
  TweenerOf(go).Add({delay, seconds, 0.0f, ease,
                     [ref, from, to](float f) {
                       if (!ref) return;
                       glm::vec2 s = from + (to - from) * f;
                       ref->transform().SetLocalScale(glm::vec3(s, ref->transform().localScale().z));
                     },
                     nullptr});
}

void Move(GameObject* go, glm::vec2 from, glm::vec2 to, float seconds, Ease ease, float delay) {
  if (!go) return;
  Ref<GameObject> ref = go;
  TweenerOf(go).Add({delay, seconds, 0.0f, ease,
                     [ref, from, to](float f) {
                       if (!ref) return;
                       glm::vec2 p = from + (to - from) * f;
                       ref->transform().SetLocalPosition(glm::vec3(p, ref->transform().localPosition().z));
                     },
                     nullptr});
}

void Fade(GameObject* go, float from, float to, float seconds, Ease ease, float delay) {
  if (!go) return;
  CanvasGroup* g = go->GetComponent<CanvasGroup>();
  if (!g) g = go->AddComponent<CanvasGroup>();
  Ref<CanvasGroup> ref = g;
  TweenerOf(go).Add({delay, seconds, 0.0f, ease,
                     [ref, from, to](float f) {
                       if (ref) ref->alpha = from + (to - from) * f;
                     },
                     nullptr});
}

void Colour(Graphic* g, const Color& from, const Color& to, float seconds, Ease ease, float delay) {
  if (!g) return;
  Ref<Graphic> ref = g;
  TweenerOf(&g->gameObject())
      .Add({delay, seconds, 0.0f, ease,
            [ref, from, to](float f) {
              if (ref) ref->color = from + (to - from) * f;
            },
            nullptr});
}

void After(GameObject* go, float seconds, std::function<void()> fn) {
  if (!go) return;
  // The wait is the delay and the duration is zero, so the first Update past it gives f = 1.
  TweenerOf(go).Add({seconds, 0.0f, 0.0f, Ease::Linear, nullptr, std::move(fn)});
}

}  // namespace Tween

}  // namespace eng::ui
