// UIBillboard: turns its node, after every frame's updates, to the orientation of a target
// node (a label that keeps facing the camera, for example). With no target it does nothing.
#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mf {

class UIBillboard : public eng::Component {
 public:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  friend struct UIBillboardFields;
  eng::Transform* m_tm = nullptr;
  eng::Ref<eng::GameObject> m_tmTarget;
};

}  // namespace mf
