#include "screens/ui_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/resources/registry.h"
#include "engine/resources/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "screens/ui_manager.h"

namespace mf {

MF_REGISTER_COMPONENT(UIGuide);

namespace {

// The loop: the hand comes in at the grab and presses, slides the pin out, lets go at the
// end, fades out there, and after a pause comes back to the grab.
constexpr float kPressEnd = 0.35f, kSlideEnd = 1.25f, kFadeStart = 1.45f, kFadeEnd = 1.7f;
constexpr float kAppear = 0.2f;

float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

}  // namespace

UIGuide* UIGuide::OnCreate(eng::GameObject* owner, const std::string& caption, const glm::vec3& from,
                           const glm::vec3& to) {
  if (UIGuide* shown = Inst()) shown->OnClose();
  UiManager* ui = UiManager::Inst();
  // Under the popup root, not in the HUD layer: the play field keeps its room (the camera
  // frames the level clear of the HUD layer's elements), and popups opened later cover it.
  eng::GameObject* go = ui->tmPopup() ? eng::Templates::Instantiate("Prefabs/UI/Guide", ui->tmPopup()) : nullptr;
  UIGuide* guide = go ? go->GetComponent<UIGuide>() : nullptr;
  if (!guide) return nullptr;
  guide->owner = owner;
  guide->from = from;
  guide->to = to;
  if (eng::GameObject* label = go->FindChild("Safe/Caption/Text"))
    if (auto* text = label->GetComponent<eng::ui::Text>()) text->text = caption;
  // A pull to the left shows the hand from the lower left.
  if (eng::GameObject* hand = go->FindChild("Pointer/Hand"); hand && to.x < from.x - 1e-4f) {
    glm::vec3 s = hand->transform().localScale();
    hand->transform().SetLocalScale({-std::fabs(s.x), s.y, s.z});
  }
  guide->Place();
  return guide;
}

void UIGuide::OnClose() {
  if (!gameObject().destroying()) eng::Destroy(&gameObject());
}

float UIGuide::DragAt(float t) {
  t = std::fmod(std::max(t, 0.0f), kLoopSeconds);
  if (t < kPressEnd) return 0.0f;
  if (t < kSlideEnd) return Smooth((t - kPressEnd) / (kSlideEnd - kPressEnd));
  return 1.0f;
}

float UIGuide::AlphaAt(float t) {
  t = std::fmod(std::max(t, 0.0f), kLoopSeconds);
  if (t < kAppear) return t / kAppear;
  if (t < kFadeStart) return 1.0f;
  if (t < kFadeEnd) return 1.0f - (t - kFadeStart) / (kFadeEnd - kFadeStart);
  return 0.0f;
}

void UIGuide::Update() {
  if (!owner || owner->destroying()) {
    OnClose();  // its level has gone
    return;
  }
  time_ += eng::Engine::Get().time().deltaTime;
  Place();
}

void UIGuide::Place() {
  UiManager* ui = UiManager::Inst();
  // Placed from the world points every frame: the camera may frame the level anew.
  if (eng::GameObject* trail = gameObject().FindChild("Trail")) {
    const auto& dots = trail->transform().children();
    for (size_t i = 0; i < dots.size(); ++i) {
      const float k = (static_cast<float>(i) + 1.0f) / (static_cast<float>(dots.size()) + 1.0f);
      ui->OnPositionToViewPortPoint(dots[i], from + (to - from) * k, true);
    }
  }
  eng::GameObject* pointer = gameObject().FindChild("Pointer");
  if (!pointer) return;
  const float t = std::fmod(time_, kLoopSeconds);
  ui->OnPositionToViewPortPoint(&pointer->transform(), from + (to - from) * DragAt(t), true);
  if (auto* group = pointer->GetComponent<eng::ui::CanvasGroup>()) group->alpha = AlphaAt(t);
  // Pressed while it drags: the hand sits a little lower and the ring round the tip shows.
  const bool pressed = t >= kAppear && t < kSlideEnd;
  if (eng::GameObject* hand = pointer->FindChild("Hand")) {
    const float sx = hand->transform().localScale().x < 0.0f ? -1.0f : 1.0f;
    const float press = pressed ? Smooth((t - kAppear) / (kPressEnd - kAppear)) : 0.0f;
    if (auto* rt = hand->GetComponent<eng::ui::RectTransform>())
      rt->anchoredPosition = {sx * 10.0f * (1.0f - press), -10.0f * (1.0f - press)};
  }
  if (eng::GameObject* ring = pointer->FindChild("Ring")) ring->SetActive(pressed);
}

}  // namespace mf
