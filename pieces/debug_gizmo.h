// debugGizmo: an editor marker drawn around a piece. At run time only `radius` matters: it is
// the spawn radius of the ball generator on the same object. The other fields are display
// settings kept so level templates can carry them.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace mf {

class debugGizmo : public eng::Component {
 public:
  bool isview = false;
  float radius = 3.0f;
  glm::vec3 rotate{0.0f};
  bool isSphere = false;
  eng::Color gizmoColor{0.0f, 1.0f, 0.0f, 1.0f};
  bool isSquare = false;
  float fSquareSizeX = 1.5f;
  float fSquareSizeY = 1.5f;
  float fSquareSizeZ = 1.5f;
  eng::Color sphereColor{1.0f, 0.0f, 0.0f, 1.0f};
  bool showMesh = false;
  glm::vec3 meshPos{0.0f};
  glm::vec3 meshScale{0.0f};
  eng::Color meshColor{1.0f, 0.0f, 0.0f, 1.0f};

 private:
  [[maybe_unused]] glm::vec3 direction{0.0f};
};

}  // namespace mf
