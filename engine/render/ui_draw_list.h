// UiDrawList: what the user-interface overlay hands the renderer each frame, as plain data.
// Vertices are in screen pixels (origin bottom left); consecutive vertices that share a
// picture and a clip rectangle form one batch, so the overlay costs one draw per batch.
// Pictures are either the interface atlas (built on the CPU by engine/ui, uploaded when its
// version changes) or a picture resource by path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Camera;

struct UiVertex {
  glm::vec2 position;  // screen pixels
  glm::vec2 uv;
  glm::vec4 color;  // straight alpha
  float sdf;        // 0: a picture; > 0: text, the distance-field level of the glyph edge
  bool operator==(const UiVertex&) const = default;
};

// The atlas picture: RGBA, top row first. `version` changes whenever the pixels do.
struct UiAtlasImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;
};

struct UiBatch {
  const UiAtlasImage* atlas = nullptr;  // set: the atlas; else `picture`
  std::string picture;                  // picture resource path
  bool clipped = false;
  glm::ivec4 clip{0};           // x, y, w, h in screen pixels (origin bottom left)
  size_t first = 0, count = 0;  // vertices, two triangles per quad
  bool operator==(const UiBatch&) const = default;
};

struct UiDrawList {
  const Camera* camera = nullptr;  // the overlay camera that draws it; none: drawn last
  bool overScreenLayer = false;    // drawn after the screen layer (a test ad), over everything
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;

  void Clear() {
    camera = nullptr;
    overScreenLayer = false;
    vertices.clear();
    batches.clear();
  }
  bool empty() const { return vertices.empty(); }
  bool operator==(const UiDrawList&) const = default;
};

}  // namespace eng
