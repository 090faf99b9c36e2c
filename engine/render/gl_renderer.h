// GlRenderer: the OpenGL ES 3.0 render backend.
//
// Each frame is drawn into the renderer's own frame buffer at the Screen size, in this order:
//   1. clear to the main camera's background colour
//   2. opaque meshes, instanced per mesh, texture and shading
//   3. opaque balls: sphere impostors, one instanced draw per texture and shading
//   4. transparent balls, then transparent meshes (glass), farthest first, back faces
//      before front faces, without writing depth (balls inside bottles show through)
//   5. particles (camera-facing squares), then 3D labels (one draw for all of them)
//   6. the overlay stack: a blur overlay blurs the picture behind it (downsampled to a
//      quarter, two-pass Gaussian, drawn back) or, after KeepBackdrop(), shows the blurred
//      picture kept then, without steps 2 to 5; the user-interface overlay draws the
//      canvases it carries (gl_ui_pass.h), one draw per atlas and clip batch
//   7. the top layer (a test ad's own screen: shapes, then text, two draws), then the
//      overlay text (--stats)
// Present() copies the frame to the window; ReadPixels() hands it out for screenshots.
// Needs the window's GL context current from Init() to destruction.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_system.h"

namespace eng {

class GlRenderer : public RenderBackend {
 public:
  GlRenderer();
  ~GlRenderer() override;

  // Builds the shaders and buffers; false (with a log line) when they fail.
  bool Init();
  void Render(const RenderFrame& frame) override;
  // The window's start-up: the first frame shows the interface atlas without its smaller
  // mip levels, which the second frame makes (GlUiPass::DeferFirstMipmaps).
  void DeferFirstMipmaps();
  // Draws `frame`'s scene off screen now and blurs it once; blur overlays show that picture
  // until a frame is rendered without one.
  void KeepBackdrop(const RenderFrame& frame) override;
  int drawCalls() const override;
  // Of those, the user interface's (its canvases' batches).
  int uiDrawCalls() const;
  // Copies the last frame onto the window's default frame buffer of the given size.
  void Present(int drawableW, int drawableH);
  // The last frame's pixels, RGBA, top row first.
  bool ReadPixels(int& w, int& h, std::vector<uint8_t>& rgba);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
