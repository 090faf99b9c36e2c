// Procedural meshes: sizes as documented, outward winding, an open bottle mouth; and the
// template checks of mesh names and material shadings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/template.h"
#include "tests/support/engine_fixture.h"

namespace {

using mf::test::EngineTest;

// Checks the built-in meshes by measuring their vertex and index data. A table of expected bounds
// drives one loop that tests extents, normals, the horizontal texture coordinate and winding. The
// bottle gets a further test that sends segments through its triangles and counts the crossings,
// because bounds can't tell an open mouth from a closed one. The last tests run in the engine
// fixture and expect a bad mesh or shading name to give null and a message that says where it
// stands.
struct MeshCase {
  const char* name;
  glm::vec3 min, max;
};

// Lowest and highest corner of each mesh's bounds. The capsule is two units tall, and the quad is
// flat, so both its z limits are 0.
const MeshCase kMeshes[] = {
    {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},     {"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"RoundedBox", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, {"Cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},    {"Quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    {"Bottle", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},     {"Ring", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Torus", {-0.5f, -0.14f, -0.5f}, {0.5f, 0.14f, 0.5f}},
};

TEST(Meshes, SizesIndicesNormalsAndWinding) {
  // Comparing the counts makes a newly added mesh fail here until it has a row in the table.
  EXPECT_EQ(eng::Meshes::Names().size(), std::size(kMeshes));
  EXPECT_EQ(eng::Meshes::Get("sphere"), nullptr);  // names are exact
  for (const MeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    const eng::MeshData* m = eng::Meshes::Get(c.name);
    ASSERT_NE(m, nullptr);
    ASSERT_GT(m->triangleCount(), 0u);
    ASSERT_EQ(m->indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both of them.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const eng::MeshVertex& v : m->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      EXPECT_GE(v.uv.x, -1e-4f);
      EXPECT_LE(v.uv.x, 1.0f + 1e-4f);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], c.min[k], 1e-3f);
      EXPECT_NEAR(hi[k], c.max[k], 1e-3f);
    }
    // Every triangle winds counter-clockwise seen from the side its normals point to.
    int wrong = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      for (int k = 0; k < 3; ++k) ASSERT_LT(m->indices[i + k], m->vertices.size());
      const auto& a = m->vertices[m->indices[i]];
      const auto& b = m->vertices[m->indices[i + 1]];
      const auto& d = m->vertices[m->indices[i + 2]];
      // For a = (0,0,0), b = (1,0,0), d = (0,1,0) the cross product is (0,0,1), so normals towards
      // +z pass and normals towards -z count as wrong.
      glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::length(face) < 1e-7f) continue;  // the collapsed triangles at a pole
      if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Möller-Trumbore: does the segment p0-p1 cross the triangle?
bool SegmentHits(glm::vec3 p0, glm::vec3 p1, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 dir = p1 - p0, e1 = b - a, e2 = c - a, h = glm::cross(dir, e2);
  float det = glm::dot(e1, h);
  // A determinant near zero means the segment runs parallel to the triangle or the triangle has no
  // area. Only its size is tested, not its sign, so triangles are hit from both sides, which the
  // bottle's face counts rely on.
  if (std::abs(det) < 1e-9f) return false;
  glm::vec3 s = p0 - a;
  float u = glm::dot(s, h) / det;
  if (u < 0 || u > 1) return false;
  glm::vec3 q = glm::cross(s, e1);
  float v = glm::dot(dir, q) / det;
  if (v < 0 || u + v > 1) return false;
  // t is 0 at p0 and 1 at p1. A segment from z = 1 to z = -1 through a triangle at z = 0 gives
  // 0.5.
  float t = glm::dot(e2, q) / det;
  return t >= 0 && t <= 1;
}

TEST(Meshes, BottleIsOpenAtTheTopAndClosedBelow) {
  const eng::MeshData* m = eng::Meshes::Get("Bottle");
  ASSERT_NE(m, nullptr);
  // Counts crossed triangles, not surfaces: SegmentHits includes edges, so a segment through an
  // edge shared by two triangles would score 2. Choose end points that stay off such seams.
  auto hits = [&](glm::vec3 p0, glm::vec3 p1) {
    int n = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3)
      n += SegmentHits(p0, p1, m->vertices[m->indices[i]].position, m->vertices[m->indices[i + 1]].position,
                       m->vertices[m->indices[i + 2]].position);
    return n;
  };
  // Straight down through the mouth to just above the inner floor: nothing in the way.
  EXPECT_EQ(hits({0.1f, 0.7f, 0.05f}, {0.1f, -0.4f, 0.05f}), 0);
  // On down through the floor: its inner and outer faces.
  EXPECT_EQ(hits({0.1f, -0.4f, 0.05f}, {0.1f, -0.7f, 0.05f}), 2);
  // Sideways through the body: two walls, each with two faces.
  EXPECT_EQ(hits({-0.8f, 0.0f, 0.03f}, {0.8f, 0.0f, 0.03f}), 4);
}

class MeshTemplates : public EngineTest {};

TEST_F(MeshTemplates, UnknownMeshNameIsATemplateError) {
  nlohmann::json node = {{"name", "Thing"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "Sphre"}}}}};
  EXPECT_EQ(eng::Templates::InstantiateJson(node, "Prefabs/Thing"), nullptr);
  const std::string& err = eng::Templates::LastError();
  EXPECT_NE(err.find("Prefabs/Thing"), std::string::npos) << err;
  EXPECT_NE(err.find("mesh"), std::string::npos) << err;
  EXPECT_NE(err.find("Sphre"), std::string::npos) << err;
}

TEST_F(MeshTemplates, MaterialWithUnknownShadingIsRejectedWithItsFileNamed) {
  eng::Resources::SetAssetsDir(mf::test::Fixtures("render/broken"));
  EXPECT_EQ(eng::Material::Load("Materials/Shiny"), nullptr);
  EXPECT_TRUE(LogHas("Materials/Shiny.material.json: /shading: unknown shading \"shiny\"")) << logLines.size();
  // A good material from the same folder shows that the null above came from the shading and not
  // from a wrong path.
  auto glass = eng::Material::Load("Materials/Fine");
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->shading, "glass");
  EXPECT_FLOAT_EQ(glass->color.a, 0x40 / 255.0f);
}

}  // namespace
