#include "pieces/ui_billboard.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/resources/registry.h"

namespace mf {

void UIBillboard::OnEnable() { m_tm = &transform(); }

void UIBillboard::LateUpdate() {
  if (!m_tm || !m_tmTarget) return;
  const eng::Transform& target = m_tmTarget->transform();
  // Look at (own position + target forward) with the target's up: forward becomes the
  // target's forward, and up the part of the target's up square to it.
  glm::vec3 forward = target.forward();
  glm::vec3 up = target.up();
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, forward);
  if (glm::length(right) < 1e-6f) return;  // up along the view line: no defined roll
  right = glm::normalize(right);
  glm::vec3 trueUp = glm::cross(forward, right);
  m_tm->SetRotation(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

}  // namespace mf

using mf::UIBillboard;

MF_REGISTER_COMPONENT(UIBillboard, eng::Field("m_tmTarget", &UIBillboard::m_tmTarget));
