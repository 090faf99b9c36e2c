/*
 * Turns a layer's shapes and texts into coloured triangles on the z = 0 plane, in pixels. Both
 * entry points append in list order and leave what `out` already holds. Shapes are tessellated
 * here, while texts go through AppendLabel.
 */
#include "engine/render/screen_layer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/sprite_batch.h"

namespace eng {

namespace {

constexpr int kCornerSegments = 8;

void Triangle(std::vector<SpriteVertex>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color) {
  // All three corners get the same texture coordinate, so the texture adds no variation across a
  // shape.
  for (glm::vec2 p : {a, b, c}) out.push_back({glm::vec3(p, 0.0f), glm::vec2(0.5f), color});
}

// A rounded rectangle as a fan around its centre: the outline runs corner arc by corner arc.
void AppendRoundedRect(std::vector<SpriteVertex>& out, const ScreenShape& s) {
  const glm::vec2 lo = glm::min(s.min, s.max), hi = glm::max(s.min, s.max);
  const glm::vec4 color(s.color.r, s.color.g, s.color.b, s.color.a);
  // Sorted corners keep the upper bound from going negative, as std::clamp needs. A 100 x 40 box
  // asking for radius 50 gets 20, a pill.
  const float r = std::clamp(s.radius, 0.0f, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));
  if (r <= 0.5f) {
    Triangle(out, lo, {hi.x, lo.y}, hi, color);
    Triangle(out, lo, hi, {lo.x, hi.y}, color);
    return;
  }
  const glm::vec2 centres[4] = {{hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
  std::vector<glm::vec2> outline;
  outline.reserve(4 * (kCornerSegments + 1));
  for (int corner = 0; corner < 4; ++corner) {
    // Corner 0 sweeps -90 to 0 degrees, corner 1 sweeps 0 to 90; `centres` must keep this order.
    const float start = -0.5f * float(M_PI) + 0.5f * float(M_PI) * float(corner);  // bottom-right first
    // Both arc ends are included, giving 9 points a corner; the straight sides are the joins
    // between arcs.
    for (int i = 0; i <= kCornerSegments; ++i) {
      float a = start + 0.5f * float(M_PI) * float(i) / float(kCornerSegments);
      outline.push_back(centres[corner] + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  const glm::vec2 mid = 0.5f * (lo + hi);
  for (size_t i = 0; i < outline.size(); ++i) Triangle(out, mid, outline[i], outline[(i + 1) % outline.size()], color);
}

}  // namespace

void AppendScreenShapes(std::vector<SpriteVertex>& out, const ScreenLayer& layer) {
  for (const ScreenShape& s : layer.shapes) AppendRoundedRect(out, s);
}

void AppendScreenTexts(std::vector<SpriteVertex>& out, const FontAtlas& font, const ScreenLayer& layer) {
  for (const ScreenText& t : layer.texts) {
    glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(t.centre, 0.0f));
    AppendLabel(out, font, t.text, t.anchor, t.lineHeight, at, t.color);
  }
}

}  // namespace eng
