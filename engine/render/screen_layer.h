// ScreenLayer: flat shapes and text in screen pixels (origin bottom left), drawn after
// everything else in the frame, the overlay stack included. It is what a full-screen
// interruption such as a test ad draws with: rounded rectangles in one batch, then text in
// one batch, so it costs two draw calls whatever it holds. Text is never covered by a
// shape of the same layer.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/font_atlas.h"

namespace eng {

struct SpriteVertex;

struct ScreenShape {
  glm::vec2 min{0.0f}, max{0.0f};
  float radius = 0.0f;  // corner radius in pixels (half the height makes a pill or a disc)
  Color color{1.0f};
  bool operator==(const ScreenShape&) const = default;
};

struct ScreenText {
  std::string text;
  glm::vec2 centre{0.0f};  // middle of the line box
  float lineHeight = 24.0f;
  Color color{1.0f};
  TextAnchor anchor = TextAnchor::Center;  // Left: `centre.x` is the left end
  bool operator==(const ScreenText&) const = default;
};

struct ScreenLayer {
  std::vector<ScreenShape> shapes;  // drawn in order
  std::vector<ScreenText> texts;    // drawn in order, over every shape
  bool empty() const { return shapes.empty() && texts.empty(); }
  bool operator==(const ScreenLayer&) const = default;
  void Clear() {
    shapes.clear();
    texts.clear();
  }
};

// Triangles of the layer's shapes, to be drawn untextured (white texture).
void AppendScreenShapes(std::vector<SpriteVertex>& out, const ScreenLayer& layer);
// Glyph quads of the layer's texts on the font atlas.
void AppendScreenTexts(std::vector<SpriteVertex>& out, const FontAtlas& font, const ScreenLayer& layer);

}  // namespace eng
