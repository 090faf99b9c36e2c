// Meshes: the procedural shapes a MeshRenderer can name, built once on the CPU.
//
// Every shape fits the unit conventions of the world (one unit = one metre) and is centred
// on its origin:
//   "Sphere"     diameter 1 (balls are drawn as exact sphere impostors instead, see gl_renderer)
//   "Box"        1 x 1 x 1
//   "RoundedBox" 1 x 1 x 1 with edges rounded by a radius of 0.1
//   "Cylinder"   diameter 1, height 1 along Y, capped
//   "Capsule"    radius 0.5, total height 2 along Y
//   "Quad"       1 x 1 in the XY plane, facing +Z (towards a camera on +Z)
//   "Bottle"     an open-mouthed glass jar: outer diameter 1, height 1 along Y, walls 0.04
//                thick, a rounded bottom and a lip; the mouth's inner diameter is 0.8
//   "Ring"       an open tube: outer diameter 1, inner 0.84, height 1 along Y
//   "Torus"      a ring of round section: outer diameter 1, inner 0.44, 0.28 thick along Y
// Triangles wind counter-clockwise seen from outside; texture coordinates run 0..1.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  size_t triangleCount() const { return indices.size() / 3; }
};

namespace Meshes {
// The shape by name (exact spelling, as templates write it); nullptr for an unknown name.
const MeshData* Get(const std::string& name);
// Every known shape name.
const std::vector<std::string>& Names();
}  // namespace Meshes

}  // namespace eng
