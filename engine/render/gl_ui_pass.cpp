/*
 * Draws a list of interface triangles in one pass, with one draw call for each batch that has
 * vertices. Init has to succeed before Draw does anything, and Release returns the object to its
 * empty state. Draw keeps one atlas texture and uploads it again when a batch brings another atlas
 * or version, while picture textures come from the cache it is given. MakePendingMipmaps finishes
 * an atlas whose smaller levels the first upload put off. The GL context must be current for all
 * of this, the destructor included.
 */
#include "engine/render/gl_ui_pass.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/render/gl_image.h"
#include "engine/render/gl_shaders.h"

namespace eng {

namespace {

// Positions are pixels counted from the bottom left: on an 800 by 600 screen, (400, 150) becomes
// (0, -0.5).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSdf;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vSdf;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSdf = aSdf;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pictures multiply the colour; text reads a distance field from the alpha channel and
// cuts it at its level, softened by one screen pixel.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vSdf;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (vSdf > 0.0) {
    float w = max(fwidth(t.a) * 0.7, 0.004);
    oColor = vec4(vColor.rgb, vColor.a * smoothstep(vSdf - w, vSdf + w, t.a));
  } else {
    oColor = vColor * t;
  }
  if (oColor.a <= 0.002) discard;
}
)";

// Records into the bound vertex array and reads from the bound GL_ARRAY_BUFFER, so both must be
// bound first.
void Attrib(GLuint index, GLint size, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offset));
}

}  // namespace

GlUiPass::~GlUiPass() { Release(); }

bool GlUiPass::Init() {
  if (program_) return true;
  // Nothing is stored until the program is built, so a failed Init leaves the object empty and can
  // be tried again.
  gl::Program p = gl::BuildProgram("ui", kUiVertex, kUiFragment);
  if (!p) return false;
  program_ = p.id;
  uScreen_ = p.Uniform("uScreen");
  uTexture_ = p.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  Attrib(0, 2, offsetof(UiVertex, position));
  Attrib(1, 2, offsetof(UiVertex, uv));
  Attrib(2, 4, offsetof(UiVertex, color));
  Attrib(3, 1, offsetof(UiVertex, sdf));
  glBindVertexArray(0);
  return true;
}

void GlUiPass::Release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (program_) {
    gl::Program p;
    p.id = program_;
    gl::DeleteProgram(p);
  }
  program_ = vao_ = vbo_ = atlas_ = 0;
  atlasVersion_ = 0;
  atlasSource_ = nullptr;
  mipmapsPending_ = false;
}

void GlUiPass::MakePendingMipmaps() {
  if (!mipmapsPending_) return;
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  mipmapsPending_ = false;
}

// Returns the number of draw calls made. Afterwards blending and scissoring are off and depth
// testing is on, whatever they were before; face culling stays off.
int GlUiPass::Draw(const UiDrawList& list, int width, int height, GlTextureCache& pictures) {
  if (!program_ || list.empty()) return 0;
  int draws = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
  // 0.25 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(uScreen_, float(width), float(height));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(),
               GL_STREAM_DRAW);
  for (const UiBatch& b : list.batches) {
    if (!b.count) continue;
    GLuint texture = 0;
    if (b.atlas) {
      // Pixels changed in place are noticed only through a new version number.
      if (!atlas_ || atlasSource_ != b.atlas || atlasVersion_ != b.atlas->version) {
        if (!atlas_) glGenTextures(1, &atlas_);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.atlas->width, b.atlas->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     b.atlas->rgba.data());
        // Read before atlasSource_ is set below, so only the first upload after construction or
        // Release can be deferred.
        const bool first = !atlasSource_;
        mipmapsPending_ = first && deferMipmaps_;
        if (mipmapsPending_) {
          // With just the top level present, a mipmap filter would leave the texture incomplete.
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        } else {
          glGenerateMipmap(GL_TEXTURE_2D);
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasSource_ = b.atlas;
        atlasVersion_ = b.atlas->version;
      }
      texture = atlas_;
    } else {
      texture = pictures.Get(b.picture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor takes the lower left corner, then width and height, in pixels.
      glScissor(b.clip.x, b.clip.y, b.clip.z, b.clip.w);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++draws;
  }
  // A scissor left on would also cut later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  return draws;
}

}  // namespace eng
