// Camera: a view of the world. The main camera (tag "MainCamera") draws the scene; its
// overlay stack lists cameras drawn on top of it in order (the blur overlay first, the
// user-interface overlay second). A camera looks along its local -Z (a camera at (0, 0, 30)
// with no rotation sees the play area at depth 0 with +X to the right and +Y up). Conversions between world, screen
// (pixels, origin at the bottom left) and viewport (0..1) give the same numbers headless and windowed.
//
// Fitting the screen: a perspective camera with `fitAspect` set (the width / height of the
// screen its view was composed for) sees at least that view on every screen: on a wider
// screen the sides gain, on a narrower (taller) one the vertical field widens so that the
// sides stay as they were and more shows above and below.
// `fitInsets` (pixels: left, bottom, right, top) are screen edges the composed view keeps
// clear of, such as a heads-up display over the top of the screen: the view is fitted, by
// the same rule, into the rectangle the insets leave, and the frustum is widened (off
// centre) to the whole screen around it, so the insets show more of the world rather than
// cover the view. The camera's axis stays at the centre of that rectangle.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace eng {

// The drawable size in pixels (the window's, or 720x1280 headless).
namespace Screen {
int width();
int height();
void SetSize(int w, int h);
}  // namespace Screen

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;       // vertical, degrees
  float fitAspect = 0.0f;          // 0 = the vertical field alone decides
  glm::vec4 fitInsets{0.0f};       // screen edges kept clear (pixels: left, bottom, right, top); not a template field
  float orthographicSize = 12.5f;  // half the view height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color backgroundColor{0.2f, 0.2f, 0.25f, 1.0f};
  bool overlay = false;            // drawn on top of a base camera, no clear of colour
  bool blur = false;               // an overlay that blurs what is behind it
  std::vector<Ref<Camera>> stack;  // overlay cameras, in drawing order

  // The first active, enabled camera tagged "MainCamera".
  static Camera* main();

  glm::mat4 view() const;
  glm::mat4 projection() const;
  float aspect() const;
  // The vertical field of view in use on the current screen, degrees.
  float verticalFov() const;
  // The screen rectangle the composed view is fitted into (pixels: x, y, w, h).
  glm::vec4 fitRect() const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;  // z = distance from camera
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // z = distance from camera
  // Ray through a screen point: origin on the near plane, unit direction.
  void ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& dir) const;
};

}  // namespace eng
