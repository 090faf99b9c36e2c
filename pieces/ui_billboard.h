// UIBillboard: turns its node, after every frame's updates, to the orientation of a target
// node (a label that keeps facing the camera, for example). With no target, or once the
// target is gone, it does nothing and the node keeps its last orientation.
#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace mf {

class UIBillboard : public eng::Component {
 public:
  void OnEnable() override;
  void LateUpdate() override;

  // Set in the template: the node whose orientation is copied.
  eng::Ref<eng::GameObject> m_tmTarget;

 private:
  eng::Transform* m_tm = nullptr;
};

}  // namespace mf
