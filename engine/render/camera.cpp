#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/resources/registry.h"

namespace eng {

namespace {
int g_w = 720, g_h = 1280;
}

int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::SetSize(int w, int h) {
  g_w = w > 0 ? w : 1;
  g_h = h > 0 ? h : 1;
}

Camera* Camera::main() {
  for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

glm::vec4 Camera::fitRect() const {
  const float w = float(Screen::width()), h = float(Screen::height());
  // Insets that leave less than a tenth of the screen are ignored rather than squeezing the view to nothing.
  const float l = std::max(fitInsets.x, 0.0f), b = std::max(fitInsets.y, 0.0f), r = std::max(fitInsets.z, 0.0f),
              t = std::max(fitInsets.w, 0.0f);
  if (w - l - r < 0.1f * w || h - b - t < 0.1f * h) return {0.0f, 0.0f, w, h};
  return {l, b, w - l - r, h - b - t};
}

namespace {
// Half the vertical field, as a tangent, that the composed view needs over a rectangle of the given aspect.
float FittedHalfTan(float fieldOfView, float fitAspect, float rectAspect) {
  float t = std::tan(glm::radians(0.5f * std::clamp(fieldOfView, 1.0f, 170.0f)));
  // Narrower than composed: keep the horizontal field that fieldOfView gives at fitAspect.
  if (fitAspect > 0.0f && rectAspect < fitAspect) t *= fitAspect / rectAspect;
  return t;
}
}  // namespace

float Camera::verticalFov() const {
  const glm::vec4 r = fitRect();
  // The fitted rectangle's field, grown to the whole screen's height.
  const float t = FittedHalfTan(fieldOfView, fitAspect, r.z / r.w) * float(Screen::height()) / r.w;
  return std::clamp(glm::degrees(2.0f * std::atan(t)), 1.0f, 170.0f);
}

glm::mat4 Camera::view() const {
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  return glm::lookAt(eye, eye - t.forward(), t.up());  // looks along local -Z
}

glm::mat4 Camera::projection() const {
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  const glm::vec4 r = fitRect();
  if (r.x == 0.0f && r.y == 0.0f && r.z == float(Screen::width()) && r.w == float(Screen::height()))
    return glm::perspective(glm::radians(verticalFov()), aspect(), nearClip, farClip);
  // Off centre: the axis goes through the middle of the fitted rectangle; `perPixel` is the
  // tangent one screen pixel spans there.
  const float perPixel = 2.0f * FittedHalfTan(fieldOfView, fitAspect, r.z / r.w) / r.w;
  const float cx = r.x + 0.5f * r.z, cy = r.y + 0.5f * r.w;
  const float n = nearClip;
  return glm::frustum(-cx * perPixel * n, (float(Screen::width()) - cx) * perPixel * n, -cy * perPixel * n,
                      (float(Screen::height()) - cy) * perPixel * n, n, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 clip = projection() * view() * glm::vec4(world, 1.0f);
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  glm::vec3 local = glm::vec3(view() * glm::vec4(world, 1.0f));
  return glm::vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -local.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  return glm::vec3(v.x * Screen::width(), v.y * Screen::height(), v.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  glm::vec3 origin, dir;
  ScreenPointToRay(glm::vec2(screen), origin, dir);
  // Walk along the ray until the given distance along the camera's forward axis.
  glm::vec3 fwd = -transform().forward();
  glm::vec3 eye = transform().position();
  float along = glm::dot(dir, fwd);
  float t = along != 0.0f ? (screen.z - glm::dot(origin - eye, fwd)) / along : 0.0f;
  return origin + dir * t;
}

void Camera::ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& dir) const {
  glm::mat4 inv = glm::inverse(projection() * view());
  glm::vec2 ndc(screen.x / Screen::width() * 2.0f - 1.0f, screen.y / Screen::height() * 2.0f - 1.0f);
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  origin = glm::vec3(nearP) / nearP.w;
  dir = glm::normalize(glm::vec3(farP) / farP.w - origin);
}

MF_REGISTER_COMPONENT(Camera, Field("orthographic", &Camera::orthographic), Field("fieldOfView", &Camera::fieldOfView),
                      Field("fitAspect", &Camera::fitAspect), Field("orthographicSize", &Camera::orthographicSize),
                      Field("nearClip", &Camera::nearClip), Field("farClip", &Camera::farClip),
                      Field("backgroundColor", &Camera::backgroundColor), Field("overlay", &Camera::overlay),
                      Field("blur", &Camera::blur), Field("stack", &Camera::stack));

}  // namespace eng
