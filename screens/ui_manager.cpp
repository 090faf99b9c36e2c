#include "screens/ui_manager.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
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
  if (eng::Camera* blur = GameManager::Inst()->blurCam()) blur->SetEnabled(isOn);
}

}  // namespace mf
