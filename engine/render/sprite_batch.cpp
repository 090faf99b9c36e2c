/*
 * Builds the vertices of labels, screen text and particles. The two text functions get quads from
 * FontAtlas::Layout and share AppendGlyphs, which scales, shifts and transforms them; particles
 * compute their own corners. Both routes end in AppendQuad and add to `out` without clearing it,
 * so several calls can fill one batch.
 */
#include "engine/render/sprite_batch.h"

#include "engine/render/render_system.h"

namespace eng {

namespace {

// Corners counter-clockwise from the bottom left, with their texture coordinates.
void AppendQuad(std::vector<SpriteVertex>& out, const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const Color& c) {
  // The two triangles share the diagonal 0-2 and the same winding; a quad costs six vertices.
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], uv[i], c});
}

void AppendGlyphs(std::vector<SpriteVertex>& out, const std::vector<GlyphQuad>& quads, float scale,
                  const glm::vec2& offset, const glm::mat4& model, const Color& color) {
  for (const GlyphQuad& q : quads) {
    // Scale and offset act in the text's own plane, before `model` places it.
    glm::vec2 lo = q.min * scale + offset, hi = q.max * scale + offset;
    const glm::vec3 p[4] = {
        glm::vec3(model * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(model * glm::vec4(hi.x, lo.y, 0, 1)),
        glm::vec3(model * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(model * glm::vec4(lo.x, hi.y, 0, 1))};
    // uvMin belongs to the top-left corner (v grows downwards on the atlas).
    const glm::vec2 uv[4] = {
        {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}};
    AppendQuad(out, p, uv, color);
  }
}

}  // namespace

void AppendLabel(std::vector<SpriteVertex>& out, const FontAtlas& font, const std::string& text, TextAnchor anchor,
                 float lineHeight, const glm::mat4& model, const Color& color) {
  std::vector<GlyphQuad> quads;
  font.Layout(text, anchor, quads);
  AppendGlyphs(out, quads, lineHeight, glm::vec2(0.0f), model, color);
}

void AppendScreenText(std::vector<SpriteVertex>& out, const FontAtlas& font, const std::string& text, glm::vec2 topLeft,
                      float lineHeightPx, const Color& color) {
  std::vector<GlyphQuad> quads;
  font.Layout(text, TextAnchor::Left, quads);
  int lines = 1;
  // A trailing newline counts as a further line, and empty text as one. With two lines of 20 px
  // and topLeft.y = 100, the offset is 80 and the block spans 60 to 100.
  for (char c : text) lines += c == '\n';
  // Layout centres the block of lines on y = 0; move its top edge to topLeft.
  glm::vec2 offset(topLeft.x, topLeft.y - 0.5f * float(lines) * lineHeightPx);
  AppendGlyphs(out, quads, lineHeightPx, offset, glm::mat4(1.0f), color);
}

void AppendParticles(std::vector<SpriteVertex>& out, const std::vector<ParticleSprite>& particles,
                     const glm::vec3& right, const glm::vec3& up, const Color& tint) {
  static const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const ParticleSprite& pt : particles) {
    // Half extents, so `size` is the full side when the axes have unit length.
    glm::vec3 r = right * (0.5f * pt.size), u = up * (0.5f * pt.size);
    const glm::vec3 p[4] = {pt.position - r - u, pt.position + r - u, pt.position + r + u, pt.position - r + u};
    AppendQuad(out, p, uv, pt.color * tint);
  }
}

}  // namespace eng
