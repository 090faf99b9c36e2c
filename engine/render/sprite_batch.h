// Sprite batches: the textured, coloured triangles of 3D labels, particles and screen text,
// built on the CPU so that each batch is one draw. Two triangles per quad, no indices.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/font_atlas.h"

namespace eng {

struct ParticleSprite;

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// A label lying in the model's local XY plane, facing +Z, `lineHeight` units per line.
void AppendLabel(std::vector<SpriteVertex>& out, const FontAtlas& font, const std::string& text, TextAnchor anchor,
                 float lineHeight, const glm::mat4& model, const Color& color);
// Text in pixels (origin bottom left), its first line's top-left corner at `topLeft`.
void AppendScreenText(std::vector<SpriteVertex>& out, const FontAtlas& font, const std::string& text, glm::vec2 topLeft,
                      float lineHeightPx, const Color& color);
// Camera-facing squares, `right` and `up` being the camera's axes in world space.
void AppendParticles(std::vector<SpriteVertex>& out, const std::vector<ParticleSprite>& particles,
                     const glm::vec3& right, const glm::vec3& up, const Color& tint);

}  // namespace eng
