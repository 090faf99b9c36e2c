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
  // The atlas's first upload leaves out its smaller mip levels until MakePendingMipmaps (the
  // next frame): on a software GL making them takes longer than drawing the whole start-up
  // screen, which shows the atlas at its own size anyway. Off (levels made at once) by default.
  void DeferFirstMipmaps(bool on) { deferMipmaps_ = on; }
  void MakePendingMipmaps();
  // Draws into the bound frame buffer of the given size; returns the draws made.
  int Draw(const UiDrawList& list, int width, int height, GlTextureCache& pictures);

 private:
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  int uScreen_ = -1, uTexture_ = -1;
  uint64_t atlasVersion_ = 0;
  bool deferMipmaps_ = false, mipmapsPending_ = false;
  const UiAtlasImage* atlasSource_ = nullptr;
};

}  // namespace eng
