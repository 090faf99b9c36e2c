// GlUiPass: draws a UiDrawList over the frame, one draw per batch: one program, the
// interface atlas (uploaded again only when its version changes) or a picture, scissor
// for clipped batches, alpha blending, no depth.
#pragma once
#include <cstdint>

#include "engine/render/ui_draw_list.h"

namespace eng {

class GlTextureCache;

class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  bool Init();
  void Release();
  // Draws into the bound frame buffer of the given size; returns the draws made.
  int Draw(const UiDrawList& list, int width, int height, GlTextureCache& pictures);

 private:
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  int uScreen_ = -1, uTexture_ = -1;
  uint64_t atlasVersion_ = 0;
  const UiAtlasImage* atlasSource_ = nullptr;
};

}  // namespace eng
