/*
 * Turns a window size in pixels into a canvas scale and size, and registers the grouping
 * components. Fit takes the scale from ScaleFor, derives the size from it and then runs the resize
 * callbacks. The safe-area insets are one value shared by all canvases.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/resources/registry.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

MF_REGISTER_COMPONENT(Canvas, Field("referenceResolution", &Canvas::referenceResolution),
                      Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight), Field("fitInside", &Canvas::fitInside), Field("camera", &Canvas::cameraName));
MF_REGISTER_COMPONENT(Sorting, Field("order", &Sorting::order));
MF_REGISTER_COMPONENT(CanvasGroup, Field("alpha", &CanvasGroup::alpha),
                      Field("interactable", &CanvasGroup::interactable),
                      Field("blocksRaycasts", &CanvasGroup::blocksRaycasts));
MF_REGISTER_COMPONENT(RectMask);
MF_REGISTER_COMPONENT(SafeArea);

namespace {
glm::vec4 g_safeInsets(0.0f);
}

void SetSafeAreaInsets(const glm::vec4& pixels) { g_safeInsets = pixels; }
const glm::vec4& SafeAreaInsets() { return g_safeInsets; }

void Canvas::Awake() {
  Engine::Get().System<UiSystem>();  // the interface's pointer routing and drawing come up with it
  if (RenderSystem::backend()) UiAtlas::Get().PaintAhead();
  // A camera set beforehand is kept; the name is looked up only without one.
  if (!cameraName.empty() && !camera)
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
      if (c->gameObject().name() == cameraName) camera = c;
}

float Canvas::ScaleFor(glm::vec2 screen) const {
  // Zero or negative sizes have no usable ratio or logarithm, and Fit divides by the result, so
  // the scale falls back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  if (fitInside) return std::fmin(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  const float m = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
  // With a 720x1280 reference, a 1440x1280 window and a match of 0.5, the logs are 1 and 0, giving
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

void Canvas::Fit(glm::vec2 screen) {
  scale_ = ScaleFor(screen);
  size_ = screen / scale_;
  if (screen == lastScreen_) return;
  // The initial -1 marks a canvas not yet measured: its first size is stored without callbacks.
  const bool first = lastScreen_.x < 0.0f;
  lastScreen_ = screen;
  if (first) return;
  // Iterates over a copy, so a callback may add to or clear onResize without invalidating the
  // loop.
  auto callbacks = onResize;
  for (auto& cb : callbacks)
    if (cb) cb(size_);
}

}  // namespace eng::ui
