#include "screens/ui_manager.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"

namespace mf {

void UiManager::OnEnable() {
  // The roots are looked up once, when the manager comes up in the in-game scene.
  for (eng::GameObject* root : eng::Engine::Get().activeScene().roots())
    if (root->name() == "Canvas" && root->activeInHierarchy()) {
      canvas_ = root;
      break;
    }
  if (!canvas_) {
    eng::log::Warning("UiManager: the scene has no active \"Canvas\"");
    return;
  }
  hud_ = canvas_->FindChild("HUD");
  popup_ = canvas_->FindChild("Popup");
}

void UiManager::OnBlurCamActive(bool isOn) {
  if (!GameManager::IsValid()) return;
  eng::Camera* blur = GameManager::Inst()->blurCam();
  if (!blur) return;
  if (isOn && !blur->enabled() && keptInFrame_ != eng::Engine::Get().time().frameCount) KeepLevelBehind();
  blur->SetEnabled(isOn);
}

void UiManager::KeepLevelBehind() {
  eng::RenderSystem::KeepBackdrop();
  keptInFrame_ = eng::Engine::Get().time().frameCount;
}

void UiManager::OnPositionToViewPortPoint(eng::Transform* node, const glm::vec3& world, bool isMainCam) {
  if (!node || !GameManager::IsValid()) return;
  eng::Camera* cam = isMainCam ? GameManager::Inst()->mainCam() : GameManager::Inst()->uiCam();
  auto* rt = node->gameObject()->GetComponent<eng::ui::RectTransform>();
  if (!cam || !rt) return;
  // The popup root covers the canvas, so the viewport point is the anchor itself.
  const glm::vec3 v = cam->WorldToViewportPoint(world);
  rt->anchorMin = rt->anchorMax = glm::vec2(v.x, v.y);
  rt->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace mf
