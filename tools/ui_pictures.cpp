/*
 * Paints flat UI pictures from formulas and saves them as PNGs. A shape is a distance function
 * over pixel coordinates with y down: std::min joins two shapes, std::max keeps their overlap, and
 * std::max with a negated distance cuts one out of the other. Canvas::Fill samples such a function
 * at the pixel centres and turns it into antialiased coverage, while the ray picture at the end
 * sets its pixels directly. PaintUiPictures collects the results in memory, WriteUiPictures stores
 * them in order, and RunUiPictures wraps that as a command with an exit status.
 */
#include "tools/ui_pictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <system_error>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/render/gl_image.h"

namespace mf::tools {

namespace {

// Distance functions: pixels, negative inside.
using Sdf = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  // The corner radius is taken off the half size here and given back below, so `half` is the full
  // extent. With half (28, 40) and r 5, the point 28 to the right of the centre gives q = (5, -35)
  // and a distance of 5 + 0 - 5 = 0. Keep r within the smaller half side.
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
  // The clamp stops at the end points, which makes the ends round. a and b must differ, or this
  // divides zero by zero.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
// A convex polygon, corners in either turning direction.
float Polygon(glm::vec2 p, const glm::vec2* v, size_t count) {
  glm::vec2 centre(0.0f);
  for (size_t i = 0; i < count; ++i) centre += v[i];
  centre /= float(count);
  float d = -1e9f;
  for (size_t i = 0; i < count; ++i) {
    const glm::vec2 a = v[i], b = v[(i + 1) % count];
    const glm::vec2 n = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
    // The centre of a convex polygon lies inside it, so it tells which way n points; the sign then
    // makes the inner side negative for either turning direction.
    const float sign = glm::dot(centre - a, n) > 0.0f ? -1.0f : 1.0f;
    d = std::max(d, sign * glm::dot(p - a, n));
  }
  // The largest edge distance is exact beside an edge but too small beyond a corner. Subtracting a
  // margin from the result therefore moves the sides outwards and keeps the corners sharp.
  return d;
}
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> v) { return Polygon(p, v.begin(), v.size()); }
// An arc of a ring, angles in degrees (0 = +x, counter-clockwise on screen with y down = clockwise).
float Arc(glm::vec2 p, glm::vec2 c, float r, float halfWidth, float fromDeg, float toDeg) {
  glm::vec2 d = p - c;
  float ang = std::atan2(-d.y, d.x) * 57.29578f;
  // atan2 gives -180 to 180, and this shifts it to 0 up to 360, with 90 pointing up. A span cannot
  // cross 0, so fromDeg must not exceed toDeg; a shape that crosses it needs two arcs.
  if (ang < 0) ang += 360.0f;
  float ring = std::abs(glm::length(d) - r) - halfWidth;
  if (ang >= fromDeg && ang <= toDeg) return ring;
  auto end = [&](float deg) {
    float a = glm::radians(deg);
    return glm::length(p - (c + glm::vec2(std::cos(a), -std::sin(a)) * r)) - halfWidth;
  };
  // Outside the span the nearer end counts, as a disc of radius halfWidth, which gives the arc
  // round ends.
  return std::min(end(fromDeg), end(toDeg));
}
float Star(glm::vec2 p, glm::vec2 c, float outer, float inner) {
  // Union of the five triangles (tip, two inner corners) and the inner pentagon.
  glm::vec2 inners[5];
  for (int i = 0; i < 5; ++i) {
    // Here y is not negated, so -90 degrees is up. Inner corner i lies 36 degrees past tip i.
    float a = glm::radians(-90.0f + 36.0f + 72.0f * float(i));
    inners[i] = c + glm::vec2(std::cos(a), std::sin(a)) * inner;
  }
  float d = Polygon(p, inners, 5);
  for (int i = 0; i < 5; ++i) {
    float a = glm::radians(-90.0f + 72.0f * float(i));
    glm::vec2 tip = c + glm::vec2(std::cos(a), std::sin(a)) * outer;
    // Tip i sits between inner corners i - 1 and i; adding 4 modulo 5 is i - 1 without a negative
    // index for tip 0.
    d = std::min(d, Polygon(p, {tip, inners[(i + 4) % 5], inners[i]}));
  }
  return d;
}

// One square picture, transparent at first; each Fill is laid over what is there.
struct Canvas {
  explicit Canvas(int side) : size(side), rgba(size_t(side) * size_t(side) * 4, 0) {}
  // Covers the picture with colour where the distance is negative (1 px antialiasing).
  void Fill(const Sdf& sdf, glm::vec4 colour, float soft = 1.0f) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float d = sdf(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
        // An edge through the pixel centre (d = 0) covers half; with soft = 1 the pixel is full
        // from d = -0.5 and empty from d = 0.5.
        float a = std::clamp(0.5f - d / soft, 0.0f, 1.0f) * colour.a;
        if (a <= 0.0f) continue;
        uint8_t* o = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
        // "over" compositing in straight alpha
        float da = o[3] / 255.0f, outA = a + da * (1.0f - a);
        for (int k = 0; k < 3; ++k) {
          float dc = o[k] / 255.0f;
          // Dividing by the new alpha keeps the colour undimmed: white at a = 0.5 over an empty
          // pixel stores 255 with alpha 128.
          float c = outA > 0 ? (colour[k] * a + dc * da * (1.0f - a)) / outA : 0.0f;
          o[k] = uint8_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
        }
        o[3] = uint8_t(std::lround(outA * 255.0f));
      }
  }
  int size;
  std::vector<uint8_t> rgba;
};

const glm::vec4 kWhite(1.0f);
// The shapes below use literal coordinates in a 128 box, so changing this alone would not scale
// them.
constexpr int kIconSize = 128;

}  // namespace

std::vector<UiPicture> PaintUiPictures() {
  std::vector<UiPicture> out;
  const float S = float(kIconSize);
  const glm::vec2 c(S / 2);
  // A white icon in a 128 box.
  auto Icon = [&](const char* name, const Sdf& sdf) {
    // Fill calls the function before Icon returns, so the shapes may capture locals by reference.
    Canvas k(kIconSize);
    k.Fill(sdf, kWhite);
    out.push_back({name, k.size, std::move(k.rgba)});
  };
  Icon("Icon/Restart", [&](glm::vec2 q) {
    // The arc's 60 degree end lies near (83, 31), inside the arrow head, which hides its round
    // cap.
    float arc = Arc(q, c, 38, 9, 60, 340);
    float head = Polygon(q, {{62, 14}, {96, 30}, {64, 52}});
    return std::min(arc, head);
  });
  Icon("Icon/Settings", [&](glm::vec2 q) {
    float d = Circle(q, c, 36);
    for (int i = 0; i < 8; ++i) {
      float a = glm::radians(45.0f * float(i));
      glm::vec2 dir(std::cos(a), std::sin(a)), perp(-dir.y, dir.x);
      glm::vec2 rel = q - c;
      // The pixel is turned into the tooth's own frame, so one box serves all eight. It spans 32
      // to 56 from the centre and so overlaps the disc of radius 36.
      glm::vec2 local(glm::dot(rel, dir), glm::dot(rel, perp));
      d = std::min(d, RoundBox(local, glm::vec2(44, 0), glm::vec2(12, 10), 4));
    }
    return std::max(d, -Circle(q, c, 15));
  });
  Icon("Icon/Shop", [&](glm::vec2 q) {
    // A T-shirt: the skins the shop dresses the balls and sticks in.
    float body = RoundBox(q, glm::vec2(64, 74), glm::vec2(28, 40), 5);
    // The margin of 3 widens the outline on each side, so the shoulder line moves from y = 30 to
    // 27.
    float sleeves = Polygon(q, {{36, 30}, {92, 30}, {120, 58}, {102, 76}, {26, 76}, {8, 58}}) - 3.0f;
    float collar = Circle(q, glm::vec2(64, 26), 15);
    return std::max(std::min(body, sleeves), -collar);
  });
  Icon("Icon/Video", [&](glm::vec2 q) {
    float body = RoundBox(q, glm::vec2(52, 64), glm::vec2(36, 28), 10);
    float lens = Polygon(q, {{90, 64}, {116, 42}, {116, 86}});
    float play = Polygon(q, {{42, 50}, {42, 78}, {66, 64}});
    return std::max(std::min(body, lens), -play);
  });
  Icon("Icon/Next", [&](glm::vec2 q) { return Polygon(q, {{40, 24}, {40, 104}, {104, 64}}) - 6.0f; });
  Icon("Icon/Close", [&](glm::vec2 q) {
    return std::min(Capsule(q, {34, 34}, {94, 94}, 11), Capsule(q, {94, 34}, {34, 94}, 11));
  });
  Icon("Icon/Gift", [&](glm::vec2 q) {
    float lid = RoundBox(q, glm::vec2(64, 50), glm::vec2(50, 12), 4);
    float box = RoundBox(q, glm::vec2(64, 88), glm::vec2(42, 26), 5);
    float slot = RoundBox(q, glm::vec2(64, 76), glm::vec2(5, 46), 0);
    float bow = std::min(Arc(q, glm::vec2(48, 28), 12, 5, 0, 360), Arc(q, glm::vec2(80, 28), 12, 5, 0, 360));
    // The bow joins after the slot is cut. Its loops reach x = 65, inside the slot's 59 to 69, and
    // would be notched otherwise.
    return std::min(std::max(std::min(lid, box), -slot), bow);
  });
  // The bare star runs from y = 12 to about 113, so a centre at 68 places it near the middle of
  // the box.
  Icon("Icon/Star", [&](glm::vec2 q) { return Star(q, glm::vec2(64, 68), 56, 24) - 2.0f; });
  Icon("Icon/Hand", [&](glm::vec2 q) {
    // A hand pointing up-left with its index finger, the hint's "pull here".
    float finger = Capsule(q, {40, 20}, {52, 70}, 11);
    float palm = RoundBox(q, glm::vec2(72, 88), glm::vec2(30, 28), 14);
    float thumb = Capsule(q, {44, 92}, {30, 72}, 9);
    // The fingertips rise to y = 52 and 56, above the palm's top edge at 60, and so show as bumps.
    float knuckles = std::min(Capsule(q, {66, 62}, {66, 74}, 10), Capsule(q, {86, 66}, {86, 78}, 10));
    return std::min(std::min(finger, palm), std::min(thumb, knuckles));
  });
  Icon("Icon/Sound", [&](glm::vec2 q) {
    // A speaker and two waves.
    float box = RoundBox(q, glm::vec2(30, 64), glm::vec2(12, 16), 3);
    float cone = Polygon(q, {{30, 48}, {62, 22}, {62, 106}, {30, 80}});
    auto wave = [&](float r) {
      // The wave faces right, across angle 0, so it is made of two arcs that meet there.
      return std::min(Arc(q, glm::vec2(62, 64), r, 5, 0, 50), Arc(q, glm::vec2(62, 64), r, 5, 310, 360));
    };
    float waves = std::min(wave(24), wave(42));
    return std::min(std::min(box, cone), waves);
  });
  Icon("Icon/Haptics", [&](glm::vec2 q) {
    // A phone between two buzz marks.
    float phone = std::max(RoundBox(q, c, glm::vec2(24, 42), 7), -RoundBox(q, c, glm::vec2(15, 31), 3));
    // The outer marks, at x = 4 and 124 with radius 4, just touch the picture's sides; any wider
    // and they would be clipped.
    float buzz = std::min(std::min(Capsule(q, {18, 44}, {18, 84}, 5), Capsule(q, {110, 44}, {110, 84}, 5)),
                          std::min(Capsule(q, {4, 52}, {4, 76}, 4), Capsule(q, {124, 52}, {124, 76}, 4)));
    return std::min(phone, buzz);
  });
  Icon("Icon/Lock", [&](glm::vec2 q) {
    // A padlock: a body with a keyhole under a shackle.
    float body = RoundBox(q, glm::vec2(64, 84), glm::vec2(38, 30), 8);
    float keyhole = std::min(Circle(q, glm::vec2(64, 78), 8), RoundBox(q, glm::vec2(64, 92), glm::vec2(3.5f, 10), 2));
    float shackle =
        std::max(Arc(q, glm::vec2(64, 48), 24, 7, 0, 180), -RoundBox(q, glm::vec2(64, 84), glm::vec2(38, 30), 8));
    // The half ring ends at y = 48, above the body's top at 54. Legs of the same half width, at x
    // = 64 - 24 and 64 + 24, carry it down into the body.
    float legs = std::min(Capsule(q, {40, 48}, {40, 60}, 7), Capsule(q, {88, 48}, {88, 60}, 7));
    return std::min(std::max(body, -keyhole), std::min(shackle, legs));
  });
  Icon("Icon/Check", [&](glm::vec2 q) {
    return std::min(Capsule(q, {28, 66}, {54, 92}, 11), Capsule(q, {54, 92}, {102, 36}, 11));
  });
  {
    Canvas k(kIconSize);
    // The layers go from back to front. The face is smaller and 3 px higher than the rim, which
    // leaves 3 px of rim above and 9 px below.
    k.Fill([&](glm::vec2 q) { return Circle(q, c, 62); }, glm::vec4(0.80f, 0.47f, 0.02f, 1));
    k.Fill([&](glm::vec2 q) { return Circle(q, c + glm::vec2(0, -3), 56); }, glm::vec4(1.0f, 0.78f, 0.16f, 1));
    k.Fill([&](glm::vec2 q) { return Arc(q, c, 42, 4, 0, 360); }, glm::vec4(0.86f, 0.55f, 0.04f, 1));
    k.Fill([&](glm::vec2 q) { return Star(q, c + glm::vec2(0, 2), 30, 13); }, glm::vec4(0.92f, 0.62f, 0.05f, 1));
    k.Fill([&](glm::vec2 q) { return Capsule(q, {38, 34}, {52, 24}, 5); }, glm::vec4(1, 1, 0.85f, 0.8f));
    out.push_back({"Coin", k.size, std::move(k.rgba)});
  }
  {
    // Light rays: twelve soft spokes fading out to the edge.
    Canvas k(2 * kIconSize);
    const glm::vec2 bc(S);
    for (int y = 0; y < k.size; ++y)
      for (int x = 0; x < k.size; ++x) {
        glm::vec2 d = glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - bc;
        float len = glm::length(d);
        float ang = std::atan2(d.y, d.x);
        float ray = 0.5f + 0.5f * std::cos(ang * 12.0f);
        // The first factor is full from ray = 0.8125 and zero below 0.1875, giving soft-edged
        // spokes. The second falls evenly from the centre, to half at 64 px and zero at 128, so
        // the corners stay empty.
        float a = std::clamp(ray * 1.6f - 0.3f, 0.0f, 1.0f) * std::clamp(1.0f - len / S, 0.0f, 1.0f);
        uint8_t* o = &k.rgba[(size_t(y) * size_t(k.size) + size_t(x)) * 4];
        // The colour is white even where alpha is 0, so filtering a scaled picture mixes in no
        // dark fringe.
        o[0] = o[1] = o[2] = 255;
        o[3] = uint8_t(std::lround(a * 255.0f));
      }
    out.push_back({"Burst", k.size, std::move(k.rgba)});
  }
  return out;
}

bool WriteUiPictures(const std::string& dir, int* written) {
  const std::vector<UiPicture> pictures = PaintUiPictures();
  for (const UiPicture& p : pictures) {
    const std::filesystem::path file = std::filesystem::path(dir) / (p.name + ".png");
    std::error_code ec;
    // Names may hold a subfolder, as "Icon/Lock" does, so the folder is made per picture; one that
    // already exists is no error.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      eng::log::Error("ui pictures: cannot make the folder {0}: {1}", file.parent_path().string(), ec.message());
      return false;
    }
    if (!eng::WritePng(file.string(), p.size, p.size, p.rgba)) return false;  // it names the file
  }
  // Set only on full success. After a failure the pictures already saved stay on disk and the
  // count is left untouched.
  if (written) *written = int(pictures.size());
  return true;
}

// Returns 2 for a missing folder argument, 1 when a picture cannot be written and 0 on success.
int RunUiPictures(const std::string& dir) {
  if (dir.empty()) {
    eng::log::Error("ui-pictures: --out DIR is needed");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  int written = 0;
  if (!WriteUiPictures(dir, &written)) return 1;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  eng::log::Info("ui pictures: {0} pictures written to {1} in {2} ms", written, dir, int(ms));
  return 0;
}

}  // namespace mf::tools
