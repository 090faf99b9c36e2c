#include "engine/ui/ui_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>
#include <utility>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/font_check.h"
#include "engine/render/game_font.h"

namespace eng::ui {

namespace {

constexpr int kAtlasW = 1024, kAtlasH = 1024;
constexpr int kGlyphsW = 512;  // the glyphs' half
constexpr uint32_t kFirst = 32, kLast = 126;

// ---- distance functions (pixels; negative inside) ----
using Sdf = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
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
    const float sign = glm::dot(centre - a, n) > 0.0f ? -1.0f : 1.0f;
    d = std::max(d, sign * glm::dot(p - a, n));
  }
  return d;
}
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> v) { return Polygon(p, v.begin(), v.size()); }
// An arc of a ring, angles in degrees (0 = +x, counter-clockwise on screen with y down = clockwise).
float Arc(glm::vec2 p, glm::vec2 c, float r, float halfWidth, float fromDeg, float toDeg) {
  glm::vec2 d = p - c;
  float ang = std::atan2(-d.y, d.x) * 57.29578f;
  if (ang < 0) ang += 360.0f;
  float ring = std::abs(glm::length(d) - r) - halfWidth;
  if (ang >= fromDeg && ang <= toDeg) return ring;
  auto end = [&](float deg) {
    float a = glm::radians(deg);
    return glm::length(p - (c + glm::vec2(std::cos(a), -std::sin(a)) * r)) - halfWidth;
  };
  return std::min(end(fromDeg), end(toDeg));
}
float Star(glm::vec2 p, glm::vec2 c, float outer, float inner) {
  // Union of the five triangles (tip, two inner corners) and the inner pentagon.
  glm::vec2 inners[5];
  for (int i = 0; i < 5; ++i) {
    float a = glm::radians(-90.0f + 36.0f + 72.0f * float(i));
    inners[i] = c + glm::vec2(std::cos(a), std::sin(a)) * inner;
  }
  float d = Polygon(p, inners, 5);
  for (int i = 0; i < 5; ++i) {
    float a = glm::radians(-90.0f + 72.0f * float(i));
    glm::vec2 tip = c + glm::vec2(std::cos(a), std::sin(a)) * outer;
    d = std::min(d, Polygon(p, {tip, inners[(i + 4) % 5], inners[i]}));
  }
  return d;
}

struct Painter {
  std::vector<uint8_t>& px;
  int stride;
  // Covers the rectangle with colour where the distance is negative (1 px antialiasing).
  void Fill(glm::ivec4 r, const Sdf& sdf, glm::vec4 colour, float soft = 1.0f) {
    for (int y = 0; y < r.w; ++y)
      for (int x = 0; x < r.z; ++x) {
        float d = sdf(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
        float a = std::clamp(0.5f - d / soft, 0.0f, 1.0f) * colour.a;
        if (a <= 0.0f) continue;
        uint8_t* o = &px[(size_t(r.y + y) * size_t(stride) + size_t(r.x + x)) * 4];
        // "over" compositing in straight alpha
        float da = o[3] / 255.0f, outA = a + da * (1.0f - a);
        for (int k = 0; k < 3; ++k) {
          float dc = o[k] / 255.0f;
          float c = outA > 0 ? (colour[k] * a + dc * da * (1.0f - a)) / outA : 0.0f;
          o[k] = uint8_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
        }
        o[3] = uint8_t(std::lround(outA * 255.0f));
      }
  }
};

const glm::vec4 kWhite(1.0f);

}  // namespace

UiAtlas& UiAtlas::Get() {
  static UiAtlas atlas(GameFontFile().bytes, GameFontFile().source);
  return atlas;
}

UiAtlas::UiAtlas(std::vector<uint8_t> font, std::string source) : fontData_(std::move(font)) { Plan(source); }

const AtlasSprite* UiAtlas::Sprite(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return &sprites_[i];
  return nullptr;
}

const AtlasGlyph& UiAtlas::Glyph(uint32_t cp) const {
  if (cp < kFirst || cp > kLast) cp = '?';
  return glyphs_[cp - kFirst];
}

void UiAtlas::Plan(const std::string& source) {
  // Shapes on the right half, glyphs on the left half.
  auto add = [&](const char* name, glm::ivec4 rect, glm::vec4 border) { entries_.push_back({name, rect, border}); };
  const int S = 128;
  int x = 512, y = 0;
  add("UI/White", {514, 4 * S + 2, 4, 4}, glm::vec4(0));  // below the icons, clear of the others
  for (const char* n : {"UI/Rounded", "UI/Shadow", "UI/Gloss"}) {
    add(n, {x, y, S, S}, glm::vec4(60));
    x += S;
  }
  add("UI/Circle", {x, y, S, S}, glm::vec4(0));
  x = 512;
  y += S;
  for (const char* n : {"UI/Icon/Restart", "UI/Icon/Settings", "UI/Icon/Shop", "UI/Icon/Video"}) {
    add(n, {x, y, S, S}, glm::vec4(0));
    x += S;
  }
  x = 512;
  y += S;
  for (const char* n : {"UI/Icon/Next", "UI/Icon/Close", "UI/Icon/Gift", "UI/Icon/Star"}) {
    add(n, {x, y, S, S}, glm::vec4(0));
    x += S;
  }
  x = 512;
  y += S;
  add("UI/Icon/Check", {x, y, S, S}, glm::vec4(0));
  add("UI/Coin", {x + S, y, S, S}, glm::vec4(0));
  add("UI/Burst", {x + 2 * S, y, 2 * S, 2 * S}, glm::vec4(0));
  add("UI/Icon/Hand", {x + S, y + S, S, S}, glm::vec4(0));
  add("UI/Icon/Sound", {x, y + 2 * S, S, S}, glm::vec4(0));
  add("UI/Icon/Haptics", {x + S, y + 2 * S, S, S}, glm::vec4(0));
  add("UI/Icon/Lock", {x + 2 * S, y + 2 * S, S, S}, glm::vec4(0));
  add("UI/Ring", {x + 3 * S, y + 2 * S, S, S}, glm::vec4(60));
  for (const Entry& e : entries_) {
    if (e.rect.x + e.rect.z > kAtlasW || e.rect.y + e.rect.w > kAtlasH)
      log::Error("ui atlas: sprite {0} does not fit", e.name);
    AtlasSprite s;
    s.uv = glm::vec4(float(e.rect.x) / kAtlasW, float(e.rect.y) / kAtlasH, float(e.rect.x + e.rect.z) / kAtlasW,
                     float(e.rect.y + e.rect.w) / kAtlasH);
    s.size = glm::vec2(e.rect.z, e.rect.w);
    s.border = e.border;
    sprites_.push_back(s);
  }

  const std::string fault = PlanGlyphs(/*checked=*/false);
  if (fault.empty()) return;
  log::Error("font {0}: {1}; the interface uses the built-in font", source, fault);
  const std::span<const uint8_t> builtIn = BuiltInFontFile();
  fontData_.assign(builtIn.begin(), builtIn.end());
  // The build checked its own copy: it bakes the label atlas from it, which refuses a bad font.
  if (!PlanGlyphs(/*checked=*/true).empty()) fontData_.clear();
}

std::string UiAtlas::PlanGlyphs(bool checked) {
  // Glyph metrics and their places (shelf packing) on the left half; the distance fields
  // come in Paint().
  glyphs_.assign(kLast - kFirst + 1, AtlasGlyph{});
  glyphRects_.assign(glyphs_.size(), glm::ivec4(0));
  fontOk_ = false;
  if (!checked) {
    std::string fault = FontFault(fontData_.data(), fontData_.size());
    if (!fault.empty()) return fault;
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, fontData_.data(), 0)) return "not a font stb_truetype takes";
  fontScale_ = stbtt_ScaleForPixelHeight(&info, base_);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = float(asc) * fontScale_;
  descent_ = -float(desc) * fontScale_;
  sdfPerPixel_ = 128.0f / float(padding_) / 255.0f;
  int px = 0, py = 0, shelf = 0;
  for (uint32_t cp = kFirst; cp <= kLast; ++cp) {
    AtlasGlyph& g = glyphs_[cp - kFirst];
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, int(cp), &adv, &lsb);
    g.advance = float(adv) * fontScale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, int(cp), fontScale_, fontScale_, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) continue;
    const int w = x1 - x0 + 2 * padding_, h = y1 - y0 + 2 * padding_;
    if (px + w > kGlyphsW) {
      px = 0;
      py += shelf + 1;
      shelf = 0;
    }
    // Paint writes each glyph's distance field into its box: the box must be in the picture.
    if (w > kGlyphsW || py + h > kAtlasH)
      return Format("the glyph of {0} ({1} x {2} px) does not fit the atlas", CodepointName(cp), w, h);
    glyphRects_[cp - kFirst] = glm::ivec4(px, py, w, h);
    g.visible = true;
    g.offset = glm::vec2(float(x0 - padding_), float(y0 - padding_));
    g.size = glm::vec2(w, h);
    g.uv = glm::vec4(float(px) / kAtlasW, float(py) / kAtlasH, float(px + w) / kAtlasW, float(py + h) / kAtlasH);
    px += w + 1;
    shelf = std::max(shelf, h);
  }
  fontOk_ = true;
  return "";
}

const UiAtlasImage& UiAtlas::Image() {
  if (painting_.valid()) painting_.get();
  if (!painted_) {
    painted_ = true;
    Paint();
  }
  return image_;
}

void UiAtlas::PaintAhead() {
  if (painted_ || painting_.valid()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return;  // a browser build without threads paints when the atlas is first asked for
#endif
  painted_ = true;  // the thread paints; Image() waits for it
  painting_ = std::async(std::launch::async, [this] { Paint(); });
}

void UiAtlas::Paint() {
  image_.width = kAtlasW;
  image_.height = kAtlasH;
  image_.rgba.assign(size_t(kAtlasW) * kAtlasH * 4, 0);
  // Glyphs: white, the distance in alpha.
  stbtt_fontinfo info;
  if (fontOk_ && stbtt_InitFont(&info, fontData_.data(), 0)) {
    for (uint32_t cp = kFirst; cp <= kLast; ++cp) {
      if (!glyphs_[cp - kFirst].visible) continue;
      glm::ivec4 r = glyphRects_[cp - kFirst];
      int w = 0, h = 0, xo = 0, yo = 0;
      unsigned char* sdf =
          stbtt_GetCodepointSDF(&info, fontScale_, int(cp), padding_, 128, 128.0f / float(padding_), &w, &h, &xo, &yo);
      if (!sdf) continue;
      for (int y = 0; y < std::min(h, r.w); ++y)
        for (int x = 0; x < std::min(w, r.z); ++x) {
          uint8_t* o = &image_.rgba[(size_t(r.y + y) * kAtlasW + size_t(r.x + x)) * 4];
          o[0] = o[1] = o[2] = 255;
          o[3] = sdf[y * w + x];
        }
      stbtt_FreeSDF(sdf, nullptr);
    }
  }
  Painter p{image_.rgba, kAtlasW};
  auto rectOf = [&](const char* name) {
    for (auto& e : entries_)
      if (e.name == name) return e.rect;
    return glm::ivec4(0);
  };
  const float S = 128.0f;
  const glm::vec2 c(S / 2);
  p.Fill(
      rectOf("UI/White"), [](glm::vec2) { return -10.0f; }, kWhite);
  p.Fill(
      rectOf("UI/Rounded"), [&](glm::vec2 q) { return RoundBox(q, c, glm::vec2(63), 56); }, kWhite);
  p.Fill(
      rectOf("UI/Shadow"), [&](glm::vec2 q) { return RoundBox(q, c, glm::vec2(44), 40) + 10.0f; },
      glm::vec4(0, 0, 0, 1), 38.0f);
  {
    // A highlight: strong at the top edge, gone by the middle.
    glm::ivec4 r = rectOf("UI/Gloss");
    for (int y = 0; y < r.w; ++y) {
      float a = std::clamp(1.0f - float(y) / (S * 0.55f), 0.0f, 1.0f);
      glm::ivec4 row(r.x, r.y + y, r.z, 1);
      p.Fill(
          row, [&](glm::vec2 q) { return RoundBox(glm::vec2(q.x, float(y) + 0.5f), c, glm::vec2(63), 56); },
          glm::vec4(1, 1, 1, a * a));
    }
  }
  p.Fill(
      rectOf("UI/Circle"), [&](glm::vec2 q) { return Circle(q, c, 63); }, kWhite);
  // Icons, white, drawn in a 128 box.
  p.Fill(
      rectOf("UI/Icon/Restart"),
      [&](glm::vec2 q) {
        float arc = Arc(q, c, 38, 9, 60, 340);
        float head = Polygon(q, {{62, 14}, {96, 30}, {64, 52}});
        return std::min(arc, head);
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Settings"),
      [&](glm::vec2 q) {
        float d = Circle(q, c, 36);
        for (int i = 0; i < 8; ++i) {
          float a = glm::radians(45.0f * float(i));
          glm::vec2 dir(std::cos(a), std::sin(a)), perp(-dir.y, dir.x);
          glm::vec2 rel = q - c;
          glm::vec2 local(glm::dot(rel, dir), glm::dot(rel, perp));
          d = std::min(d, RoundBox(local, glm::vec2(44, 0), glm::vec2(12, 10), 4));
        }
        return std::max(d, -Circle(q, c, 15));
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Shop"),
      [&](glm::vec2 q) {
        // A T-shirt: the skins the shop dresses the balls and sticks in.
        float body = RoundBox(q, glm::vec2(64, 74), glm::vec2(28, 40), 5);
        float sleeves = Polygon(q, {{36, 30}, {92, 30}, {120, 58}, {102, 76}, {26, 76}, {8, 58}}) - 3.0f;
        float collar = Circle(q, glm::vec2(64, 26), 15);
        return std::max(std::min(body, sleeves), -collar);
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Video"),
      [&](glm::vec2 q) {
        float body = RoundBox(q, glm::vec2(52, 64), glm::vec2(36, 28), 10);
        float lens = Polygon(q, {{90, 64}, {116, 42}, {116, 86}});
        float play = Polygon(q, {{42, 50}, {42, 78}, {66, 64}});
        return std::max(std::min(body, lens), -play);
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Next"),
      [&](glm::vec2 q) {
        return Polygon(q, {{40, 24}, {40, 104}, {104, 64}}) - 6.0f;
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Close"),
      [&](glm::vec2 q) {
        return std::min(Capsule(q, {34, 34}, {94, 94}, 11), Capsule(q, {94, 34}, {34, 94}, 11));
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Gift"),
      [&](glm::vec2 q) {
        float lid = RoundBox(q, glm::vec2(64, 50), glm::vec2(50, 12), 4);
        float box = RoundBox(q, glm::vec2(64, 88), glm::vec2(42, 26), 5);
        float slot = RoundBox(q, glm::vec2(64, 76), glm::vec2(5, 46), 0);
        float bow = std::min(Arc(q, glm::vec2(48, 28), 12, 5, 0, 360), Arc(q, glm::vec2(80, 28), 12, 5, 0, 360));
        return std::min(std::max(std::min(lid, box), -slot), bow);
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Star"), [&](glm::vec2 q) { return Star(q, glm::vec2(64, 68), 56, 24) - 2.0f; }, kWhite);
  p.Fill(
      rectOf("UI/Icon/Hand"),
      [&](glm::vec2 q) {
        // A hand pointing up-left with its index finger, the hint's "pull here".
        float finger = Capsule(q, {40, 20}, {52, 70}, 11);
        float palm = RoundBox(q, glm::vec2(72, 88), glm::vec2(30, 28), 14);
        float thumb = Capsule(q, {44, 92}, {30, 72}, 9);
        float knuckles = std::min(Capsule(q, {66, 62}, {66, 74}, 10), Capsule(q, {86, 66}, {86, 78}, 10));
        return std::min(std::min(finger, palm), std::min(thumb, knuckles));
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Sound"),
      [&](glm::vec2 q) {
        // A speaker and two waves.
        float box = RoundBox(q, glm::vec2(30, 64), glm::vec2(12, 16), 3);
        float cone = Polygon(q, {{30, 48}, {62, 22}, {62, 106}, {30, 80}});
        auto wave = [&](float r) {
          return std::min(Arc(q, glm::vec2(62, 64), r, 5, 0, 50), Arc(q, glm::vec2(62, 64), r, 5, 310, 360));
        };
        float waves = std::min(wave(24), wave(42));
        return std::min(std::min(box, cone), waves);
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Haptics"),
      [&](glm::vec2 q) {
        // A phone between two buzz marks.
        float phone = std::max(RoundBox(q, c, glm::vec2(24, 42), 7), -RoundBox(q, c, glm::vec2(15, 31), 3));
        float buzz = std::min(std::min(Capsule(q, {18, 44}, {18, 84}, 5), Capsule(q, {110, 44}, {110, 84}, 5)),
                              std::min(Capsule(q, {4, 52}, {4, 76}, 4), Capsule(q, {124, 52}, {124, 76}, 4)));
        return std::min(phone, buzz);
      },
      kWhite);
  p.Fill(
      rectOf("UI/Icon/Lock"),
      [&](glm::vec2 q) {
        // A padlock: a body with a keyhole under a shackle.
        float body = RoundBox(q, glm::vec2(64, 84), glm::vec2(38, 30), 8);
        float keyhole =
            std::min(Circle(q, glm::vec2(64, 78), 8), RoundBox(q, glm::vec2(64, 92), glm::vec2(3.5f, 10), 2));
        float shackle =
            std::max(Arc(q, glm::vec2(64, 48), 24, 7, 0, 180), -RoundBox(q, glm::vec2(64, 84), glm::vec2(38, 30), 8));
        float legs = std::min(Capsule(q, {40, 48}, {40, 60}, 7), Capsule(q, {88, 48}, {88, 60}, 7));
        return std::min(std::max(body, -keyhole), std::min(shackle, legs));
      },
      kWhite);
  // The outline of "UI/Rounded", for a chosen cell's frame.
  p.Fill(
      rectOf("UI/Ring"), [&](glm::vec2 q) { return std::abs(RoundBox(q, c, glm::vec2(57), 50)) - 6.0f; }, kWhite);
  p.Fill(
      rectOf("UI/Icon/Check"),
      [&](glm::vec2 q) {
        return std::min(Capsule(q, {28, 66}, {54, 92}, 11), Capsule(q, {54, 92}, {102, 36}, 11));
      },
      kWhite);
  {
    glm::ivec4 r = rectOf("UI/Coin");
    p.Fill(
        r, [&](glm::vec2 q) { return Circle(q, c, 62); }, glm::vec4(0.80f, 0.47f, 0.02f, 1));
    p.Fill(
        r, [&](glm::vec2 q) { return Circle(q, c + glm::vec2(0, -3), 56); }, glm::vec4(1.0f, 0.78f, 0.16f, 1));
    p.Fill(
        r, [&](glm::vec2 q) { return Arc(q, c, 42, 4, 0, 360); }, glm::vec4(0.86f, 0.55f, 0.04f, 1));
    p.Fill(
        r, [&](glm::vec2 q) { return Star(q, c + glm::vec2(0, 2), 30, 13); }, glm::vec4(0.92f, 0.62f, 0.05f, 1));
    p.Fill(
        r,
        [&](glm::vec2 q) {
          return Capsule(q, {38, 34}, {52, 24}, 5);
        },
        glm::vec4(1, 1, 0.85f, 0.8f));
  }
  {
    glm::ivec4 r = rectOf("UI/Burst");
    const glm::vec2 bc(128);
    for (int y = 0; y < r.w; ++y)
      for (int x = 0; x < r.z; ++x) {
        glm::vec2 d = glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - bc;
        float len = glm::length(d);
        float ang = std::atan2(d.y, d.x);
        float ray = 0.5f + 0.5f * std::cos(ang * 12.0f);
        float a = std::clamp(ray * 1.6f - 0.3f, 0.0f, 1.0f) * std::clamp(1.0f - len / 128.0f, 0.0f, 1.0f);
        uint8_t* o = &image_.rgba[(size_t(r.y + y) * kAtlasW + size_t(r.x + x)) * 4];
        o[0] = o[1] = o[2] = 255;
        o[3] = uint8_t(std::lround(a * 255.0f));
      }
  }
  image_.version += 1;
}

}  // namespace eng::ui
