// UiManager: knows the three user-interface roots of the in-game scene ("Canvas", its
// "HUD" layer and its "Popup" layer) and switches the blur behind popups on and off.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "foundation/singleton.h"

namespace mf {

class UiManager : public GSingletonMono<UiManager> {
 public:
  eng::Transform* tmCanvas() const { return canvas_ ? &canvas_->transform() : nullptr; }
  eng::Transform* tmHud() const { return hud_ ? &hud_->transform() : nullptr; }
  eng::Transform* tmPopup() const { return popup_ ? &popup_->transform() : nullptr; }

  // Switching the blur on keeps what the main camera sees at that moment, blurred, behind
  // the popups until it goes off (unless KeepLevelBehind did so earlier in the same frame).
  void OnBlurCamActive(bool isOn);
  // For a screen that removes the level as it opens: call before the removal, so the blur
  // switched on after it still shows the level.
  void KeepLevelBehind();
  void OnHideHUD(bool infoHide) { OnBlurCamActive(infoHide); }
  // Puts a full-canvas child's point over the world point `world` as the main camera
  // (isMainCam) or the interface camera sees it.
  void OnPositionToViewPortPoint(eng::Transform* node, const glm::vec3& world, bool isMainCam);

  void OnEnable() override;

 private:
  eng::Ref<eng::GameObject> canvas_, hud_, popup_;
  long long keptInFrame_ = -1;
};

}  // namespace mf
