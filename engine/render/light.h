// Light: the scene's one directional light, with the ambient light around it.
//
// It shines along its object's local -Z, the way a camera looks. The first active, enabled
// Light is used; a scene without one is lit from the upper left front by a white light.
// Template fields: "color", "intensity", "ambient".
#pragma once
#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

class Light : public Component {
 public:
  Color color{1.0f};
  float intensity = 0.65f;
  Color ambient{0.5f, 0.5f, 0.52f, 1.0f};

  // Unit vector from a lit point towards the light, in world space.
  glm::vec3 towardsLight() const;
};

// What the renderer lights with this frame.
struct LightSetup {
  glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.35f, 0.6f, 0.7f));
  glm::vec3 color{0.65f};  // colour times intensity
  glm::vec3 ambient{0.5f, 0.5f, 0.52f};
  static LightSetup FromScene();
  bool operator==(const LightSetup&) const = default;
};

}  // namespace eng
