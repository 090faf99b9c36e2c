/*
 * Reduces the first enabled Light found to the plain LightSetup a frame carries; when none is
 * enabled, LightSetup's own defaults stand.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/resources/registry.h"

namespace eng {

glm::vec3 Light::towardsLight() const { return glm::normalize(transform().forward()); }

LightSetup LightSetup::FromScene() {
  LightSetup s;
  for (Light* l : Engine::Get().FindObjectsOfType<Light>()) {
    if (!l->enabled()) continue;
    s.towardsLight = l->towardsLight();
    // Intensity scales this colour alone, so a Light of intensity 0 still gives its ambient.
    s.color = glm::vec3(l->color) * l->intensity;
    s.ambient = glm::vec3(l->ambient);
    break;
  }
  return s;
}

MF_REGISTER_COMPONENT(Light, Field("color", &Light::color), Field("intensity", &Light::intensity),
                      Field("ambient", &Light::ambient));

}  // namespace eng
