#include "engine/render/mesh.h"

#include <cmath>
#include <map>
#include <memory>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

constexpr float kPi = glm::pi<float>();

// A shape of revolution around Y. The profile is a walk in the (radius, y) plane; the
// surface faces to the left of the walking direction (so an outside wall is walked
// downwards, an inside wall upwards). Corners sharper than ~35 degrees get split normals.
MeshData Lathe(const std::string& name, const std::vector<glm::vec2>& profile, int slices) {
  struct Ring {
    glm::vec2 p, n;
    float v;
  };
  auto segNormal = [&](size_t i) {  // normal of the segment profile[i] -> profile[i+1]
    glm::vec2 t = glm::normalize(profile[i + 1] - profile[i]);
    return glm::vec2(-t.y, t.x);
  };
  float total = 0.0f;
  for (size_t i = 0; i + 1 < profile.size(); ++i) total += glm::length(profile[i + 1] - profile[i]);

  std::vector<Ring> rings;
  float walked = 0.0f;
  for (size_t i = 0; i < profile.size(); ++i) {
    if (i > 0) walked += glm::length(profile[i] - profile[i - 1]);
    float v = 1.0f - walked / total;
    bool hasPrev = i > 0, hasNext = i + 1 < profile.size();
    glm::vec2 before = hasPrev ? segNormal(i - 1) : segNormal(i);
    glm::vec2 after = hasNext ? segNormal(i) : segNormal(i - 1);
    if (profile[i].x == 0.0f) {  // on the axis: the normal points straight up or down
      glm::vec2 n = hasNext ? after : before;
      rings.push_back({profile[i], glm::vec2(0.0f, n.y >= 0.0f ? 1.0f : -1.0f), v});
    } else if (glm::dot(before, after) < 0.82f) {  // a crease: one ring per side
      rings.push_back({profile[i], before, v});
      rings.push_back({profile[i], after, v});
    } else {
      rings.push_back({profile[i], glm::normalize(before + after), v});
    }
  }

  MeshData m;
  m.name = name;
  const int cols = slices + 1;
  for (const Ring& r : rings)
    for (int j = 0; j <= slices; ++j) {
      float phi = 2.0f * kPi * float(j) / float(slices);
      float s = std::sin(phi), c = std::cos(phi);
      m.vertices.push_back({glm::vec3(r.p.x * s, r.p.y, r.p.x * c), glm::vec3(r.n.x * s, r.n.y, r.n.x * c),
                            glm::vec2(float(j) / float(slices), r.v)});
    }
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    if (rings[k].p == rings[k + 1].p) continue;  // the two rings of a crease
    for (int j = 0; j < slices; ++j) {
      uint32_t a = uint32_t(k * cols + j), b = uint32_t((k + 1) * cols + j);
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return m;
}

void Arc(std::vector<glm::vec2>& out, glm::vec2 centre, float radius, float fromDeg, float toDeg, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = glm::radians(fromDeg + (toDeg - fromDeg) * float(i) / float(steps));
    out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
  }
}

// A smooth S-shaped step between two points (a bottle's shoulder).
void Ease(std::vector<glm::vec2>& out, glm::vec2 from, glm::vec2 to, int steps) {
  for (int i = 1; i <= steps; ++i) {
    float t = float(i) / float(steps);
    float e = 0.5f - 0.5f * std::cos(t * kPi);
    out.push_back(glm::vec2(from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * t));
  }
}

MeshData Sphere() {
  std::vector<glm::vec2> p;
  Arc(p, glm::vec2(0.0f), 0.5f, 90.0f, -90.0f, 16);
  p.front().x = p.back().x = 0.0f;
  return Lathe("Sphere", p, 24);
}

MeshData Cylinder() { return Lathe("Cylinder", {{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}}, 32); }

MeshData Capsule() {
  std::vector<glm::vec2> p;
  Arc(p, glm::vec2(0.0f, 0.5f), 0.5f, 90.0f, 0.0f, 8);
  Arc(p, glm::vec2(0.0f, -0.5f), 0.5f, 0.0f, -90.0f, 8);
  p.front().x = p.back().x = 0.0f;
  return Lathe("Capsule", p, 24);
}

MeshData Bottle() {
  const float R = 0.5f, wall = 0.04f, mouth = 0.40f, corner = 0.12f;
  std::vector<glm::vec2> p;
  // Inside, walked from the middle of the floor outwards and up to the mouth.
  p.push_back({0.0f, -0.5f + wall});
  Arc(p, glm::vec2(R - wall - corner, -0.5f + wall + corner), corner, -90.0f, 0.0f, 5);
  p.push_back({R - wall, 0.26f});
  Ease(p, p.back(), glm::vec2(mouth, 0.38f), 5);
  p.push_back({mouth, 0.5f});
  // The lip: across the top, down its outer face, in to the neck.
  p.push_back({mouth + wall + 0.03f, 0.5f});
  p.push_back({mouth + wall + 0.03f, 0.45f});
  p.push_back({mouth + wall, 0.45f});
  // Outside, walked down to the middle of the base.
  p.push_back({mouth + wall, 0.40f});
  Ease(p, p.back(), glm::vec2(R, 0.28f), 5);
  Arc(p, glm::vec2(R - corner - wall, -0.5f + corner + wall), corner + wall, 0.0f, -90.0f, 5);
  p.push_back({0.0f, -0.5f});
  return Lathe("Bottle", p, 40);
}

// A short open tube: outer diameter 1, height 1 along Y, walls 0.08 thick (a bottle's collar).
MeshData Ring() {
  const float R = 0.5f, r = 0.42f;
  return Lathe("Ring", {{r, -0.5f}, {r, 0.5f}, {R, 0.5f}, {R, -0.5f}, {r, -0.5f}}, 40);
}

// A ring of round section (a pull pin's finger ring): outer diameter 1, inner 0.44, around Y.
MeshData Torus() {
  const float centre = 0.36f, tube = 0.14f;
  std::vector<glm::vec2> p;
  // From the top of the section round its outside, under it and up its inside.
  Arc(p, glm::vec2(centre, 0.0f), tube, 90.0f, -270.0f, 20);
  return Lathe("Torus", p, 32);
}

// Box faces: outward normal n and in-face axes u, v with cross(u, v) == n.
struct Face {
  glm::vec3 n, u, v;
};
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// A unit cube whose faces are grids over `samples`; with a radius every point is pulled onto
// the rounded shell around the inner box (half size 0.5 - radius).
MeshData GridBox(const std::string& name, const std::vector<float>& samples, float radius) {
  MeshData m;
  m.name = name;
  const float h = 0.5f - radius;
  const uint32_t n = uint32_t(samples.size());
  for (const Face& f : kFaces) {
    uint32_t base = uint32_t(m.vertices.size());
    for (uint32_t j = 0; j < n; ++j)
      for (uint32_t i = 0; i < n; ++i) {
        glm::vec3 p = f.n * 0.5f + f.u * samples[i] + f.v * samples[j];
        glm::vec3 normal = f.n;
        if (radius > 0.0f) {
          glm::vec3 inner = glm::clamp(p, glm::vec3(-h), glm::vec3(h));
          normal = glm::normalize(p - inner);
          p = inner + normal * radius;
        }
        m.vertices.push_back({p, normal, glm::vec2(samples[i] + 0.5f, samples[j] + 0.5f)});
      }
    for (uint32_t j = 0; j + 1 < n; ++j)
      for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = base + j * n + i, b = a + 1, c = a + n + 1, d = a + n;
        m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
      }
  }
  return m;
}

MeshData Box() { return GridBox("Box", {-0.5f, 0.5f}, 0.0f); }

MeshData RoundedBox() {
  const float r = 0.1f, h = 0.5f - r;
  const int steps = 4;
  std::vector<float> s;
  for (int k = steps; k >= 0; --k) s.push_back(-(h + r * std::sin(0.5f * kPi * float(k) / float(steps))));
  for (int k = 0; k <= steps; ++k) s.push_back(h + r * std::sin(0.5f * kPi * float(k) / float(steps)));
  return GridBox("RoundedBox", s, r);
}

MeshData Quad() {
  MeshData m;
  m.name = "Quad";
  const glm::vec3 n(0, 0, 1);
  m.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}},
                {{0.5f, -0.5f, 0}, n, {1, 0}},
                {{0.5f, 0.5f, 0}, n, {1, 1}},
                {{-0.5f, 0.5f, 0}, n, {0, 1}}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

const std::map<std::string, std::unique_ptr<MeshData>>& All() {
  static const auto all = [] {
    std::map<std::string, std::unique_ptr<MeshData>> m;
    for (MeshData d : {Sphere(), Box(), RoundedBox(), Cylinder(), Capsule(), Quad(), Bottle(), Ring(), Torus()}) {
      std::string name = d.name;
      m[name] = std::make_unique<MeshData>(std::move(d));
    }
    return m;
  }();
  return all;
}

}  // namespace

const MeshData* Meshes::Get(const std::string& name) {
  auto it = All().find(name);
  return it == All().end() ? nullptr : it->second.get();
}

const std::vector<std::string>& Meshes::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& [k, v] : All()) n.push_back(k);
    return n;
  }();
  return names;
}

}  // namespace eng
