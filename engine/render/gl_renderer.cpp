/*
 * Draws one RenderFrame with OpenGL ES 3 into an off-screen scene target, which Present then
 * copies to the window and ReadPixels copies to memory. Render sets the order: opaque meshes and
 * balls, blended things, overlay cameras with their blur and interface, the screen layer, then the
 * overlay text. Meshes go to the GPU on first use and are kept by address, while instance and
 * sprite data is rebuilt in shared scratch vectors and uploaded before each draw. The passes hand
 * GL state on to one another, so a step that changes the bound target, blending or depth writes
 * has to leave what the next one expects. Init must have succeeded before anything is drawn, and
 * the calls that touch GL need its context current.
 */
#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl_image.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite_batch.h"

namespace eng {

namespace {

// Per-instance data, laid out as the shaders' instance attributes read it.
struct MeshInstance {
  // Read by the shader as four vec4 columns, attributes 3 to 6; see Gpu().
  glm::mat4 model;
  glm::vec4 color;
  glm::vec3 material;  // specular, gloss, 1 when the model mirrors
};
// One ball is a four-corner strip plus this record. Init() describes the fields to GL by offsetof,
// so a field added or resized here needs its attribute call changed there.
struct BallInstance {
  glm::vec4 sphere;    // world centre, radius
  glm::vec4 rotation;  // quaternion x, y, z, w
  glm::vec4 color;
  glm::vec2 material;  // specular, gloss
};

// The GL names of one uploaded mesh. count is the number of indices, not triangles. There is no
// destructor: Impl::Release deletes the names, so copies of this struct are harmless.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

// An off-screen colour texture, with a depth buffer when asked.
struct Target {
  // fbo == 0 means nothing is allocated; w and h are the size of the storage that exists now.
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;

  // Makes the target this size, or does nothing when it already is. Only the size is compared, so
  // one target must be asked for with the same withDepth each time. Sizes are held to at least 1,
  // as a quarter of a 3 pixel window is 3 / 4 = 0. A rebuild loses the old picture and leaves this
  // frame buffer and colour texture bound.
  void Ensure(int width, int height, bool withDepth) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (fbo && w == width && h == height) return;
    Release();
    w = width;
    h = height;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    // A failure is logged and the names are kept, so the next call with the same size returns
    // early and the message is not repeated each frame.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      log::Error("render target {0}x{1} is not usable on this GL", w, h);
  }
  // Zeroing the names and size makes a second call harmless and lets Ensure() build afresh.
  // Nothing calls this on destruction, so a local Target has to be released by hand, as
  // WarmPrograms and KeepBackdrop do.
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    w = h = 0;
  }
};

// texture points into the Material it came from, or at a static empty string, so this is for use
// at once, not for keeping.
struct MaterialParams {
  const std::string* texture;
  int shading;
  float specular, gloss;
};
// A draw without a material gets the lit shading, the specular and gloss of a default Material,
// and an empty texture path, which the texture cache turns into white.
MaterialParams ParamsOf(const Material* m) {
  static const std::string none;
  static const Material defaults;
  if (!m) return {&none, gl::kLit, defaults.specular, defaults.gloss};
  return {&m->texture, gl::ShadingOf(m->shading), m->specular, m->gloss};
}

// Draws that can share one instanced call.
struct BatchKey {
  // Null for balls, which share one quad and are grouped by texture and shading alone.
  const MeshData* mesh;
  GLuint texture;
  int shading;
  // Only serves to bring equal keys together. The order between different keys follows addresses
  // and GL names and means nothing.
  bool operator<(const BatchKey& o) const {
    if (mesh != o.mesh) return mesh < o.mesh;
    if (texture != o.texture) return texture < o.texture;
    return shading < o.shading;
  }
  bool operator==(const BatchKey& o) const { return mesh == o.mesh && texture == o.texture && shading == o.shading; }
};

// Any alignment other than left or right is centred.
TextAnchor AnchorOf(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return TextAnchor::Left;
    case TextAlign::Right:
      return TextAnchor::Right;
    default:
      return TextAnchor::Center;
  }
}

// Describes an attribute that advances once per instance. GL records the buffer bound to
// GL_ARRAY_BUFFER at this moment in the bound vertex array, so both must be bound before the call.
void InstanceAttrib(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(index, 1);
}
// The same for an attribute that advances once per vertex. A stride of 0 tells GL that the values
// are tightly packed.
void VertexAttrib(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// Replaces the buffer's whole contents. The buffer keeps its name, so vertex arrays that point at
// it stay valid, and GL can give it new storage instead of waiting for an earlier draw that still
// reads the old data.
template <class T>
void Upload(GLuint buffer, const std::vector<T>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

}  // namespace

struct GlRenderer::Impl {
  bool ready = false;
  gl::Program meshProg, ballProg, spriteProg, blurProg, copyProg;
  // Keyed by address and kept until Release(). A MeshData that has been drawn must therefore stay
  // at its address with its contents unchanged, since it is not uploaded again.
  std::map<const MeshData*, GpuMesh> meshes;
  GLuint meshInstances = 0;  // shared by every mesh's vertex array
  GLuint ballVao = 0, ballCorners = 0, ballInstances = 0;
  GLuint spriteVao = 0, spriteVbo = 0;
  GLuint emptyVao = 0;  // for full-screen passes
  GlTextureCache textures;
  const FontAtlas* font = nullptr;
  // Stays 0 when there is no font; the text passes test `font` before using it.
  GLuint fontTexture = 0;
  // scene holds the last rendered frame. half, blurA and blurB are the blur's steps, and its
  // result ends up in blurA.
  Target scene, half, blurA, blurB;
  // A kept backdrop (KeepBackdrop): blurA holds the blurred picture of the scene as it was
  // then, and blur overlays show it instead of the scene drawn now, until a frame is drawn
  // without a blur overlay.
  bool backdropKept = false;
  GlUiPass ui;
  // Both restart at 0 in Render(). drawCalls takes in the interface's calls near the end of the
  // frame.
  int drawCalls = 0, uiDrawCalls = 0;
  int framesRendered = 0;
  // Set by DrawScene() before its passes, which read it.
  glm::mat4 viewProj{1.0f};

  // Scratch space kept between frames.
  std::vector<std::pair<BatchKey, size_t>> order;
  // Whoever calls DrawMeshBatch fills this first.
  std::vector<MeshInstance> meshBatch;
  std::vector<BallInstance> ballBatch;
  // Shared by particles, labels and both kinds of screen text, so each user clears it before
  // appending.
  std::vector<SpriteVertex> sprites;

  bool Init();
  void Release();
  GpuMesh& Gpu(const MeshData* m);
  void UseLit(const gl::Program& p, const RenderFrame& f);
  void DrawMeshBatch(const MeshData* mesh, GLuint texture, int shading);
  void DrawOpaqueMeshes(const RenderFrame& f);
  void DrawBalls(const RenderFrame& f, bool transparent);
  void DrawTransparentMeshes(const RenderFrame& f);
  void DrawParticles(const RenderFrame& f);
  void DrawLabels(const RenderFrame& f);
  void DrawSprites(const glm::mat4& vp, GLuint texture, bool coverage);
  void Fullscreen(const gl::Program& p, GLuint texture);
  void DrawScene(const RenderFrame& f);
  void Blur(GLuint source, int w, int h);
  void KeepBackdrop(const RenderFrame& f);
  void DrawOverlayText(const std::string& text, glm::vec2 topLeft);
  void DrawTopLayer(const ScreenLayer& layer);
  void WarmPrograms();
};

// The driver turns a program into machine code at its first draw in each blend and depth
// state (llvmpipe: over a hundred milliseconds), which would stall the first frame of the
// level. While the start-up screen shows, every 3D program draws one empty triangle in
// each state the frame uses, into a target of its own, so that cost falls there.
void GlRenderer::Impl::WarmPrograms() {
  Target warm;
  warm.Ensure(4, 4, true);
  glBindFramebuffer(GL_FRAMEBUFFER, warm.fbo);
  // Ensure() leaves the target's own colour texture bound: a draw that could sample the
  // picture it writes is a feedback loop, which WebGL refuses (and would not warm anything).
  glActiveTexture(GL_TEXTURE0);
  // The white texture may be created by this very call, which also binds it; it is no part of the
  // target being drawn to.
  glBindTexture(GL_TEXTURE_2D, textures.white());
  glViewport(0, 0, warm.w, warm.h);
  glBindVertexArray(emptyVao);
  glEnable(GL_DEPTH_TEST);
  for (bool blended : {false, true}) {
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    // The same pairing as in DrawScene(): solid things write depth, blended ones only test it.
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    for (const gl::Program* p : {&meshProg, &ballProg, &spriteProg}) {
      glUseProgram(p->id);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 3, 1);
    }
  }
  // The full-screen programs are warmed without blending or depth test, the state Blur() runs them
  // in.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  for (const gl::Program* p : {&blurProg, &copyProg}) {
    glUseProgram(p->id);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glFinish();  // the compiling happens now, not at the level's first frame
  glBindVertexArray(0);
  // Deleting the bound frame buffer puts the binding back to 0. Render() binds the scene target
  // after this, so the warm-up has to come before that.
  warm.Release();
}

// Builds the programs, then the buffers and vertex arrays. On failure it returns with part of them
// made and ready still false; GlRenderer::Init then calls Release() to clear up. A missing font is
// no failure: the game runs without these text passes.
bool GlRenderer::Impl::Init() {
  meshProg = gl::BuildProgram("mesh", gl::src::kMeshVertex, gl::src::kMeshFragment);
  ballProg = gl::BuildProgram("ball", gl::src::kBallVertex, gl::src::kBallFragment);
  spriteProg = gl::BuildProgram("sprite", gl::src::kSpriteVertex, gl::src::kSpriteFragment);
  blurProg = gl::BuildProgram("blur", gl::src::kFullscreenVertex, gl::src::kBlurFragment);
  copyProg = gl::BuildProgram("copy", gl::src::kFullscreenVertex, gl::src::kCopyFragment);
  if (!meshProg || !ballProg || !spriteProg || !blurProg || !copyProg) return false;

  // Must exist before the first Gpu() call, which points each mesh's vertex array at it.
  glGenBuffers(1, &meshInstances);

  // The corners in strip order: corners 0, 1, 2 make one triangle and 1, 2, 3 the other, together
  // the square from -1 to 1.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &ballVao);
  glBindVertexArray(ballVao);
  glGenBuffers(1, &ballCorners);
  glBindBuffer(GL_ARRAY_BUFFER, ballCorners);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  // This attribute stays tied to ballCorners although another buffer is bound next.
  VertexAttrib(0, 2, 0, 0);
  glGenBuffers(1, &ballInstances);
  glBindBuffer(GL_ARRAY_BUFFER, ballInstances);
  const GLsizei bs = sizeof(BallInstance);
  // Instance attributes begin at 3 for balls as for meshes. Here they sit at byte offsets 0, 16,
  // 32 and 48 of each record.
  InstanceAttrib(3, 4, bs, offsetof(BallInstance, sphere));
  InstanceAttrib(4, 4, bs, offsetof(BallInstance, rotation));
  InstanceAttrib(5, 4, bs, offsetof(BallInstance, color));
  InstanceAttrib(6, 2, bs, offsetof(BallInstance, material));

  glGenVertexArrays(1, &spriteVao);
  glBindVertexArray(spriteVao);
  glGenBuffers(1, &spriteVbo);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  const GLsizei ss = sizeof(SpriteVertex);
  VertexAttrib(0, 3, ss, offsetof(SpriteVertex, position));
  VertexAttrib(1, 2, ss, offsetof(SpriteVertex, uv));
  VertexAttrib(2, 4, ss, offsetof(SpriteVertex, color));

  glGenVertexArrays(1, &emptyVao);
  // With no vertex array bound, later attribute and index buffer calls cannot change the sprite or
  // ball layout by accident.
  glBindVertexArray(0);

  if (!ui.Init()) return false;
  font = FontAtlas::Default();
  if (font) fontTexture = GlTextureCache::MakeCoverage(font->width(), font->height(), font->pixels());
  ready = true;
  return true;
}

// Also called after an Init() that stopped half way: GL ignores the name 0, so buffers and arrays
// not made yet are skipped. The context must still be current.
void GlRenderer::Impl::Release() {
  for (auto& [m, g] : meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  meshes.clear();
  GLuint buffers[] = {meshInstances, ballCorners, ballInstances, spriteVbo};
  glDeleteBuffers(4, buffers);
  GLuint arrays[] = {ballVao, spriteVao, emptyVao};
  glDeleteVertexArrays(3, arrays);
  if (fontTexture) glDeleteTextures(1, &fontTexture);
  ui.Release();
  textures.Clear();
  for (Target* t : {&scene, &half, &blurA, &blurB}) t->Release();
  for (gl::Program* p : {&meshProg, &ballProg, &spriteProg, &blurProg, &copyProg}) gl::DeleteProgram(*p);
  ready = false;
}

// Returns the mesh's GPU copy, uploading it on the first request. The first three attributes read
// the mesh's own vertices, the rest the instance buffer that all meshes share. The returned
// reference stays good when more meshes are added, because std::map does not move its entries.
GpuMesh& GlRenderer::Impl::Gpu(const MeshData* m) {
  auto it = meshes.find(m);
  if (it != meshes.end()) return it->second;
  GpuMesh g;
  g.count = GLsizei(m->indices.size());
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(MeshVertex)), m->vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei vs = sizeof(MeshVertex);
  VertexAttrib(0, 3, vs, offsetof(MeshVertex, position));
  VertexAttrib(1, 3, vs, offsetof(MeshVertex, normal));
  VertexAttrib(2, 2, vs, offsetof(MeshVertex, uv));
  glGenBuffers(1, &g.ibo);
  // The index buffer binding is part of the vertex array, so it has to be made while g.vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
               GL_STATIC_DRAW);
  // From here on attribute calls refer to the shared instance buffer; attributes 0 to 2 keep
  // pointing at g.vbo.
  glBindBuffer(GL_ARRAY_BUFFER, meshInstances);
  const GLsizei is = sizeof(MeshInstance);
  // A matrix attribute takes four slots, one column each: column 2 goes to attribute 5, 32 bytes
  // after the start of model.
  for (GLuint c = 0; c < 4; ++c) InstanceAttrib(3 + c, 4, is, offsetof(MeshInstance, model) + c * sizeof(glm::vec4));
  InstanceAttrib(7, 4, is, offsetof(MeshInstance, color));
  InstanceAttrib(8, 3, is, offsetof(MeshInstance, material));
  glBindVertexArray(0);
  return meshes.emplace(m, g).first->second;
}

// Sets the light and viewer for the mesh or ball program. It leaves that program and texture unit
// 0 active, which the uniform and texture calls of the drawing methods after it rely on.
void GlRenderer::Impl::UseLit(const gl::Program& p, const RenderFrame& f) {
  glUseProgram(p.id);
  glUniform3fv(p.Uniform("uTowardsLight"), 1, glm::value_ptr(f.light.towardsLight));
  glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(f.light.color));
  glUniform3fv(p.Uniform("uAmbient"), 1, glm::value_ptr(f.light.ambient));
  // w tells a direction from a point. An orthographic camera sees every point along the same line,
  // so it gives the direction back to the viewer: forward (0, 0, -1) becomes (0, 0, 1, 0). A
  // perspective camera gives its position with w = 1.
  glm::vec4 eye = f.orthographic ? glm::vec4(-f.viewForward, 0.0f) : glm::vec4(f.eye, 1.0f);
  glUniform4fv(p.Uniform("uEye"), 1, glm::value_ptr(eye));
  glUniform1i(p.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
}

// Draws meshBatch in one instanced call. UseLit(meshProg) must have run, because uShading is set
// on whichever program is current.
void GlRenderer::Impl::DrawMeshBatch(const MeshData* mesh, GLuint texture, int shading) {
  GpuMesh& g = Gpu(mesh);
  Upload(meshInstances, meshBatch);
  glUniform1i(meshProg.Uniform("uShading"), shading);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Bound only now, since Gpu() leaves no vertex array bound after uploading a new mesh.
  glBindVertexArray(g.vao);
  glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, GLsizei(meshBatch.size()));
  ++drawCalls;
}

// Sorts indices into f.opaque by mesh, texture and shading, then draws each run of equal keys at
// once. Three draws of meshes A, B, A with the same material make two calls, one with two
// instances and one with one. The depth buffer settles what is in front, so reordering is harmless
// here.
void GlRenderer::Impl::DrawOpaqueMeshes(const RenderFrame& f) {
  order.clear();
  for (size_t i = 0; i < f.opaque.size(); ++i) {
    MaterialParams p = ParamsOf(f.opaque[i].material);
    order.push_back({BatchKey{f.opaque[i].mesh, textures.Get(*p.texture), p.shading}, i});
  }
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  UseLit(meshProg, f);
  glUniformMatrix4fv(meshProg.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  // The inner loop moves i on to the next key. It takes at least one entry, as the first one
  // equals its own key, so the outer loop always ends.
  for (size_t i = 0; i < order.size();) {
    const BatchKey key = order[i].first;
    meshBatch.clear();
    for (; i < order.size() && order[i].first == key; ++i) {
      const MeshDraw& d = f.opaque[order[i].second];
      MaterialParams p = ParamsOf(d.material);
      // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1 and
      // counts as mirrored, while (-1, -1, 1) gives 1 and is just a half turn.
      bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
      meshBatch.push_back({d.model, d.color, glm::vec3(p.specular, p.gloss, mirrored ? 1.0f : 0.0f)});
    }
    DrawMeshBatch(key.mesh, key.texture, key.shading);
  }
}

// DrawScene() calls this twice, and the test on `transparent` puts each ball in exactly one of the
// two passes.
void GlRenderer::Impl::DrawBalls(const RenderFrame& f, bool transparent) {
  order.clear();
  for (size_t i = 0; i < f.balls.size(); ++i) {
    const BallDraw& b = f.balls[i];
    if (IsTransparent(b.material, b.color) != transparent) continue;
    MaterialParams p = ParamsOf(b.material);
    order.push_back({BatchKey{nullptr, textures.Get(*p.texture), p.shading}, i});
  }
  if (order.empty()) return;
  if (transparent)  // farthest first inside each batch
    std::sort(order.begin(), order.end(),
              [&](auto& a, auto& b) { return f.balls[a.second].viewDepth > f.balls[b.second].viewDepth; });
  // It has to be stable to keep the depth order made above. Balls at depths 9, 7, 4 with textures
  // A, B, A become A: 9, 4 and B: 7.
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });

  UseLit(ballProg, f);
  glm::mat4 invView = glm::inverse(f.view);
  glUniformMatrix4fv(ballProg.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(f.view));
  glUniformMatrix4fv(ballProg.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(f.projection));
  glUniformMatrix4fv(ballProg.Uniform("uInvView"), 1, GL_FALSE, glm::value_ptr(invView));
  glUniform1i(ballProg.Uniform("uOrtho"), f.orthographic ? 1 : 0);
  glBindVertexArray(ballVao);
  for (size_t i = 0; i < order.size();) {
    const BatchKey key = order[i].first;
    ballBatch.clear();
    for (; i < order.size() && order[i].first == key; ++i) {
      const BallDraw& b = f.balls[order[i].second];
      MaterialParams p = ParamsOf(b.material);
      // The quaternion is written out part by part, so the shader's x, y, z, w order does not
      // depend on how glm stores it.
      ballBatch.push_back({glm::vec4(b.centre, b.radius),
                           glm::vec4(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w), b.color,
                           glm::vec2(p.specular, p.gloss)});
    }
    Upload(ballInstances, ballBatch);
    glUniform1i(ballProg.Uniform("uShading"), key.shading);
    // The white texture counts as no texture. That covers an empty path and a missing picture
    // alike, since the cache answers both with white().
    glUniform1i(ballProg.Uniform("uTextured"), key.texture != textures.white() ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, key.texture);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(ballBatch.size()));
    ++drawCalls;
  }
}

// Blending depends on order, so nothing is batched: each mesh is a batch of one, drawn twice.
// Three glass meshes cost six draw calls.
void GlRenderer::Impl::DrawTransparentMeshes(const RenderFrame& f) {
  if (f.transparent.empty()) return;
  UseLit(meshProg, f);
  glUniformMatrix4fv(meshProg.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_CULL_FACE);
  for (const MeshDraw& d : f.transparent) {  // already farthest first
    MaterialParams p = ParamsOf(d.material);
    bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
    meshBatch.assign(1, MeshInstance{d.model, d.color, glm::vec3(p.specular, p.gloss, mirrored ? 1.0f : 0.0f)});
    // Mirroring reverses the winding of the triangles. Without this switch the near side of a
    // mirrored mesh would be drawn first and the far side over it.
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    // The far side of the glass first, then the near side over it.
    glCullFace(GL_FRONT);
    DrawMeshBatch(d.mesh, textures.Get(*p.texture), p.shading);
    glCullFace(GL_BACK);
    DrawMeshBatch(d.mesh, textures.Get(*p.texture), p.shading);
  }
  // The other passes draw with culling off and do not set the winding themselves, so both go back
  // here.
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

// Uploads and draws the `sprites` list as plain triangles. With `coverage` the texture is the
// one-channel font atlas, otherwise a colour picture. Blending and depth testing are left to the
// caller, and an empty list costs no draw call.
void GlRenderer::Impl::DrawSprites(const glm::mat4& vp, GLuint texture, bool coverage) {
  if (sprites.empty()) return;
  Upload(spriteVbo, sprites);
  glUseProgram(spriteProg.id);
  glUniformMatrix4fv(spriteProg.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniform1i(spriteProg.Uniform("uTexture"), 0);
  glUniform1i(spriteProg.Uniform("uCoverage"), coverage ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(spriteVao);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(sprites.size()));
  ++drawCalls;
}

void GlRenderer::Impl::DrawParticles(const RenderFrame& f) {
  // The camera's right and up axes in world space: rows of the view matrix.
  glm::vec3 right(f.view[0][0], f.view[1][0], f.view[2][0]);
  // glm indexes by column first, so fixing the second index to 1 picks out row 1.
  glm::vec3 up(f.view[0][1], f.view[1][1], f.view[2][1]);
  for (const ParticleDraw& d : f.particles) {
    sprites.clear();
    // Without a material the particles are white, and the empty path below gives the white
    // texture.
    AppendParticles(sprites, d.sprites, right, up, d.material ? d.material->color : Color(1.0f));
    DrawSprites(viewProj, textures.Get(d.material ? d.material->texture : std::string()), false);
  }
}

// All labels use the one font texture, so they go into a single batch and a single draw call.
void GlRenderer::Impl::DrawLabels(const RenderFrame& f) {
  if (!font || f.texts.empty()) return;
  sprites.clear();
  for (const TextDraw& d : f.texts)
    AppendLabel(sprites, *font, d.text, AnchorOf(d.align), d.lineHeight, d.model, d.color);
  DrawSprites(viewProj, fontTexture, true);
}

// Draws one triangle with no vertex buffers. The caller chooses the target, the viewport and the
// blend and depth state; `texture` must not belong to the bound target.
void GlRenderer::Impl::Fullscreen(const gl::Program& p, GLuint texture) {
  glUseProgram(p.id);
  glUniform1i(p.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
}

// Blurs the w x h picture of the frame buffer `source` into blurA (a quarter of its size).
void GlRenderer::Impl::Blur(GLuint source, int w, int h) {
  // A 1920 x 1080 scene goes to 960 x 540 and then 480 x 270. The targets are rebuilt only when
  // the size changes.
  half.Ensure(w / 2, h / 2, false);
  blurA.Ensure(w / 4, h / 4, false);
  blurB.Ensure(w / 4, h / 4, false);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Downsample in two halvings, so that no pixel of the scene is skipped.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half.fbo);
  glBlitFramebuffer(0, 0, w, h, 0, 0, half.w, half.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, half.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blurA.fbo);
  glBlitFramebuffer(0, 0, half.w, half.h, 0, 0, blurA.w, blurA.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // Blits ignore the viewport, so it is first needed here. blurA and blurB are the same size, so
  // one setting serves both.
  glViewport(0, 0, blurA.w, blurA.h);
  glUseProgram(blurProg.id);
  const GLint step = blurProg.Uniform("uStep");
  // Each round blurs sideways from blurA into blurB, then up and down back into blurA. No pass
  // reads the texture it writes, and the result always ends in blurA.
  for (int pass = 0; pass < 2; ++pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, blurB.fbo);
    glUseProgram(blurProg.id);
    // One texel of the source, 1/480 for a picture 480 wide. glUniform2f acts on the current
    // program, hence the glUseProgram before it.
    glUniform2f(step, 1.0f / float(blurA.w), 0.0f);
    Fullscreen(blurProg, blurA.color);
    glBindFramebuffer(GL_FRAMEBUFFER, blurA.fbo);
    glUseProgram(blurProg.id);
    glUniform2f(step, 0.0f, 1.0f / float(blurA.h));
    Fullscreen(blurProg, blurB.color);
  }
  // The blurA frame buffer and its small viewport are still bound here, so callers that go on
  // drawing must bind their own again.
  glEnable(GL_DEPTH_TEST);
}

// The scene drawn off screen now and blurred once: what the blur shows from then on. Its
// own target, so the last frame (the window's picture, screenshots) stays as it was.
void GlRenderer::Impl::KeepBackdrop(const RenderFrame& f) {
  if (!f.hasCamera) return;
  Target still;
  still.Ensure(Screen::width(), Screen::height(), true);
  glBindFramebuffer(GL_FRAMEBUFFER, still.fbo);
  glViewport(0, 0, still.w, still.h);
  // glClear leaves the depth buffer alone while depth writes are off, so they are turned on first.
  glDepthMask(GL_TRUE);
  glClearColor(f.background.r, f.background.g, f.background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(f);
  Blur(still.fbo, still.w, still.h);
  // The blurred copy lives in blurA, so the full-size picture can go.
  still.Release();
  glBindVertexArray(0);
  backdropKept = true;
}

void GlRenderer::Impl::DrawOverlayText(const std::string& text, glm::vec2 topLeft) {
  if (!font || text.empty()) return;
  const float line = 22.0f;
  // One unit is one pixel, with the origin at the bottom left and y going up.
  glm::mat4 pixels = glm::ortho(0.0f, float(scene.w), 0.0f, float(scene.h));
  // A negative coordinate asks for the default place, 10 pixels in from the top left corner: (10,
  // 710) in a scene 720 high.
  const glm::vec2 at = topLeft.x >= 0.0f && topLeft.y >= 0.0f ? topLeft : glm::vec2(10.0f, float(scene.h) - 10.0f);
  sprites.clear();
  // A dark copy 1.5 pixels right and down serves as a shadow. Triangles of one batch are drawn in
  // order, so the bright text appended next lands on top.
  AppendScreenText(sprites, *font, text, at + glm::vec2(1.5f, -1.5f), line, Color(0, 0, 0, 0.85f));
  AppendScreenText(sprites, *font, text, at, line, Color(1.0f, 1.0f, 0.6f, 1.0f));
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  DrawSprites(pixels, fontTexture, true);
  glEnable(GL_DEPTH_TEST);
}

// Shapes in one untextured batch, then the text over them in one more.
void GlRenderer::Impl::DrawTopLayer(const ScreenLayer& layer) {
  if (layer.empty()) return;
  glm::mat4 pixels = glm::ortho(0.0f, float(scene.w), 0.0f, float(scene.h));
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Shapes and text need different textures and a different uCoverage, so the list is drawn,
  // cleared and filled again.
  sprites.clear();
  AppendScreenShapes(sprites, layer);
  DrawSprites(pixels, textures.white(), false);
  if (font) {
    sprites.clear();
    AppendScreenTexts(sprites, *font, layer);
    DrawSprites(pixels, fontTexture, true);
  }
  glEnable(GL_DEPTH_TEST);
}

// Steps 2 to 5 into the bound target, cleared already.
void GlRenderer::Impl::DrawScene(const RenderFrame& f) {
  // Sets its own depth, culling and blend state, as it is reached both from Render() and from
  // KeepBackdrop().
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  viewProj = f.projection * f.view;
  DrawOpaqueMeshes(f);
  DrawBalls(f, false);

  // Transparent things: blended over what is behind, testing depth but not writing it.
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque picture stays opaque: alpha 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawBalls(f, true);
  DrawTransparentMeshes(f);
  DrawParticles(f);
  DrawLabels(f);
  // Depth writes must be back on before the overlays, whose depth clear would otherwise do
  // nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// A failed Init() has already released its objects, so only a ready renderer has something to
// free. The context must still be current.
GlRenderer::~GlRenderer() {
  if (impl_->ready) impl_->Release();
}

// Calling it again once it has succeeded does nothing and returns true.
bool GlRenderer::Init() {
  if (impl_->ready) return true;
  if (!impl_->Init()) {
    impl_->Release();
    return false;
  }
  return true;
}

void GlRenderer::KeepBackdrop(const RenderFrame& frame) {
  if (impl_->ready) impl_->KeepBackdrop(frame);
}

void GlRenderer::DeferFirstMipmaps() { impl_->ui.DeferFirstMipmaps(true); }

// Counts for the last Render(); the total includes the interface and the overlay text.
int GlRenderer::drawCalls() const { return impl_->drawCalls; }
int GlRenderer::uiDrawCalls() const { return impl_->uiDrawCalls; }

void GlRenderer::Render(const RenderFrame& f) {
  Impl& r = *impl_;
  if (!r.ready) return;
  // The second frame of a start-up screen (nothing 3D yet) warms the 3D programs: the first
  // one is already on screen by then.
  if (++r.framesRendered == 2 && f.opaque.empty() && f.balls.empty()) r.WarmPrograms();
  r.ui.MakePendingMipmaps();  // left out of the first frame's atlas upload
  r.drawCalls = r.uiDrawCalls = 0;
  // Dropped before the scene is drawn, so a frame without blur shows the live scene at once.
  if (!(f.hasCamera && f.blur)) r.backdropKept = false;
  r.scene.Ensure(Screen::width(), Screen::height(), true);
  glBindFramebuffer(GL_FRAMEBUFFER, r.scene.fbo);
  glViewport(0, 0, r.scene.w, r.scene.h);
  glDepthMask(GL_TRUE);
  const Color bg = f.hasCamera ? f.background : Color(0, 0, 0, 1);
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  if (f.hasCamera) {
    if (!r.backdropKept) r.DrawScene(f);  // a kept backdrop covers the whole scene
    // The overlay stack: each overlay starts on a fresh depth buffer.
    for (const Camera* c : f.overlays) {
      if (c->blur) {
        // Blurs what the scene target holds so far, earlier overlays included. With a kept
        // backdrop, blurA already has the picture.
        if (!r.backdropKept) r.Blur(r.scene.fbo, r.scene.w, r.scene.h);
        // Needed after Blur(), which leaves its own target and viewport bound.
        glBindFramebuffer(GL_FRAMEBUFFER, r.scene.fbo);
        glViewport(0, 0, r.scene.w, r.scene.h);
        glDisable(GL_DEPTH_TEST);
        r.Fullscreen(r.copyProg, r.blurA.color);
        glEnable(GL_DEPTH_TEST);
      }
      glClear(GL_DEPTH_BUFFER_BIT);
      // Takes the lists of this camera in the order they stand in f.ui. Lists marked
      // overScreenLayer are skipped here and below and drawn in the last loop, so none is drawn
      // twice there.
      for (const UiDrawList& u : f.ui)
        if (u.camera == c && !u.overScreenLayer) r.uiDrawCalls += r.ui.Draw(u, r.scene.w, r.scene.h, r.textures);
    }
  }
  for (const UiDrawList& u : f.ui)  // a canvas without a camera goes on top
    if (!u.camera && !u.overScreenLayer) r.uiDrawCalls += r.ui.Draw(u, r.scene.w, r.scene.h, r.textures);
  r.DrawTopLayer(f.topLayer);
  for (const UiDrawList& u : f.ui)  // over the screen layer too (the testers' panel over a test ad)
    if (u.overScreenLayer) r.uiDrawCalls += r.ui.Draw(u, r.scene.w, r.scene.h, r.textures);
  // Added before the overlay text is drawn, which then counts itself in DrawSprites().
  r.drawCalls += r.uiDrawCalls;
  r.DrawOverlayText(f.overlayText, f.overlayTextAt);
  glBindVertexArray(0);
}

// Copies the last frame to the window's frame buffer, or clears the window to black when nothing
// has been rendered yet. It can be called again without a new Render().
void GlRenderer::Present(int drawableW, int drawableH) {
  Impl& r = *impl_;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableW, drawableH);
  if (!r.scene.fbo) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.scene.fbo);
  // Equal sizes are copied pixel for pixel; otherwise linear filtering smooths the scaling.
  bool same = r.scene.w == drawableW && r.scene.h == drawableH;
  glBlitFramebuffer(0, 0, r.scene.w, r.scene.h, 0, 0, drawableW, drawableH, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Gives the last frame at the size it was rendered, not the window's size. Before the first
// Render() it returns false and leaves the arguments untouched.
bool GlRenderer::ReadPixels(int& w, int& h, std::vector<uint8_t>& rgba) {
  Impl& r = *impl_;
  if (!r.scene.fbo) return false;
  w = r.scene.w;
  h = r.scene.h;
  std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.scene.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; pictures start at the top. Frames are opaque.
  rgba.resize(raw.size());
  const size_t row = size_t(w) * 4;
  // With h = 3, row 0 of the result comes from GL row 2 and row 2 from GL row 0.
  for (int y = 0; y < h; ++y) std::memcpy(&rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace eng
