// The renderer's GLSL ES 3.00 programs and how they are built.
//
//   Mesh      instanced procedural meshes: per-instance model matrix, colour and material
//   Ball      sphere impostors: a camera-facing quad per ball, shaded as an exact sphere in
//             the fragment shader, which also writes the sphere's true depth
//   Sprite    textured, coloured triangles: particles, 3D labels and screen text
//   Blur      one direction of a separable Gaussian blur
//   Copy      a full-screen texture copy (draws the blurred scene back)
// Lighting is shared: one directional light, ambient, Blinn-Phong specular; "unlit" shows
// the colour as it is; "glass" adds a rim that grows at grazing angles.
#pragma once
#include <string>

namespace eng::gl {

enum Shading { kLit = 0, kUnlit = 1, kGlass = 2 };
int ShadingOf(const std::string& name);  // "lit", "unlit", "glass"; unknown names light

struct Program {
  unsigned id = 0;
  explicit operator bool() const { return id != 0; }
  int Uniform(const char* name) const;
};

// Compiles and links; an empty program (with one error line naming `name`) on failure.
Program BuildProgram(const char* name, const std::string& vertex, const std::string& fragment);
void DeleteProgram(Program& p);

namespace src {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kBallVertex;
extern const char* const kBallFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBlurFragment;
extern const char* const kCopyFragment;
}  // namespace src

}  // namespace eng::gl
