// The emoji pictures that full bowls throw out: five round faces drawn from shapes, written
// as PNGs. It keeps a private (static) copy of stb_image_write, so it builds alone as well as
// inside the game beside the renderer's copy.
//
// The pictures are committed; to draw them again, from the repository root:
//   g++ -std=c++20 -O2 -DMF_GEN_EMOJI_MAIN -I. -I/usr/include/stb tools/gen_emoji.cpp -o /tmp/gen_emoji
//   /tmp/gen_emoji assets/Resources/Emoji
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/gen_emoji.h"

namespace mf::tools {
namespace {

struct Rgba {
  float r, g, b, a;
};

constexpr Rgba kYellow{1.0f, 0.80f, 0.20f, 1.0f};
constexpr Rgba kRim{0.88f, 0.60f, 0.05f, 1.0f};
constexpr Rgba kBrown{0.29f, 0.17f, 0.04f, 1.0f};
constexpr Rgba kMouth{0.42f, 0.12f, 0.12f, 1.0f};
constexpr Rgba kTongue{0.93f, 0.36f, 0.40f, 1.0f};
constexpr Rgba kRed{0.91f, 0.20f, 0.31f, 1.0f};
constexpr Rgba kStar{1.0f, 0.55f, 0.10f, 1.0f};
constexpr Rgba kGlasses{0.08f, 0.08f, 0.10f, 1.0f};
constexpr Rgba kBlush{1.0f, 0.45f, 0.45f, 0.45f};
constexpr Rgba kShine{1.0f, 1.0f, 1.0f, 0.85f};

void Over(Rgba& dst, const Rgba& src) {
  float a = src.a + dst.a * (1.0f - src.a);
  if (a <= 0.0f) return;
  dst.r = (src.r * src.a + dst.r * dst.a * (1.0f - src.a)) / a;
  dst.g = (src.g * src.a + dst.g * dst.a * (1.0f - src.a)) / a;
  dst.b = (src.b * src.a + dst.b * dst.a * (1.0f - src.a)) / a;
  dst.a = a;
}

bool Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0f;
}

// A band of width w along a circle, between two angles (degrees, counter-clockwise from +x).
bool Arc(float x, float y, float cx, float cy, float r, float w, float from, float to) {
  float dx = x - cx, dy = y - cy;
  float d = std::sqrt(dx * dx + dy * dy);
  if (std::fabs(d - r) > w * 0.5f) return false;
  float a = std::atan2(dy, dx) * 180.0f / 3.14159265f;
  if (a < 0) a += 360.0f;
  return a >= from && a <= to;
}

bool Heart(float x, float y, float cx, float cy, float s) {
  float u = (x - cx) / s, v = (y - cy) / s + 0.15f;
  float q = u * u + v * v - 1.0f;
  return q * q * q - u * u * v * v * v <= 0.0f;
}

bool Star(float x, float y, float cx, float cy, float r) {
  float dx = x - cx, dy = y - cy;
  float d = std::sqrt(dx * dx + dy * dy);
  float a = std::atan2(dx, dy);                                                                // 0 = pointing up
  float k = std::fmod(std::fabs(a), 2.0f * 3.14159265f / 5.0f) / (2.0f * 3.14159265f / 5.0f);  // 0..1 within a point
  float edge = r * (0.45f + 0.55f * std::fabs(1.0f - 2.0f * k));                               // tips at k=0 and k=1
  return d <= edge;
}

// The colour of one sample point (x, y in -1..1, y up) of face `n`.
Rgba Sample(int n, float x, float y) {
  Rgba c{0, 0, 0, 0};
  if (!Ellipse(x, y, 0, 0, 0.94f, 0.94f)) return c;
  Over(c, kRim);
  if (Ellipse(x, y, 0, 0, 0.88f, 0.88f)) {
    Rgba face = kYellow;
    float lift = std::clamp(0.12f * y, -0.1f, 0.1f);  // a little light from above
    face.r = std::min(1.0f, face.r + lift), face.g = std::min(1.0f, face.g + lift);
    Over(c, face);
  }
  if (Ellipse(x, y, -0.38f, 0.55f, 0.16f, 0.09f)) Over(c, Rgba{1, 1, 1, 0.35f});

  auto smile = [&](float w) {
    if (Arc(x, y, 0, 0.12f, 0.55f, w, 205, 335)) Over(c, kBrown);
  };
  auto openMouth = [&] {
    if (y < -0.05f && Ellipse(x, y, 0, -0.05f, 0.5f, 0.52f)) {
      Over(c, kMouth);
      if (Ellipse(x, y, 0, -0.50f, 0.28f, 0.16f)) Over(c, kTongue);
    }
  };
  switch (n) {
    case 1:  // smiling, with cheeks
      for (float s : {-1.0f, 1.0f}) {
        if (Ellipse(x, y, 0.33f * s, 0.25f, 0.10f, 0.17f)) Over(c, kBrown);
        if (Ellipse(x, y, 0.30f * s + 0.03f, 0.33f, 0.035f, 0.05f)) Over(c, kShine);
        if (Ellipse(x, y, 0.58f * s, -0.08f, 0.14f, 0.08f)) Over(c, kBlush);
      }
      smile(0.08f);
      break;
    case 2:  // laughing: eyes shut, mouth open
      for (float s : {-1.0f, 1.0f})
        if (Arc(x, y, 0.33f * s, 0.18f, 0.14f, 0.07f, 15, 165)) Over(c, kBrown);
      openMouth();
      break;
    case 3:  // heart eyes
      for (float s : {-1.0f, 1.0f})
        if (Heart(x, y, 0.33f * s, 0.25f, 0.19f)) Over(c, kRed);
      smile(0.08f);
      break;
    case 4:  // star-struck
      for (float s : {-1.0f, 1.0f})
        if (Star(x, y, 0.33f * s, 0.25f, 0.23f)) Over(c, kStar);
      openMouth();
      break;
    default:  // cool, with sunglasses and a side smile
      for (float s : {-1.0f, 1.0f}) {
        if (Ellipse(x, y, 0.32f * s, 0.22f, 0.27f, 0.18f) && y < 0.36f) Over(c, kGlasses);
        if (Ellipse(x, y, 0.24f * s + 0.0f, 0.28f, 0.07f, 0.03f) && s < 0) Over(c, Rgba{1, 1, 1, 0.5f});
      }
      if (std::fabs(y - 0.33f) < 0.035f && std::fabs(x) < 0.62f) Over(c, kGlasses);
      if (Arc(x, y, 0.08f, 0.02f, 0.45f, 0.08f, 230, 320)) Over(c, kBrown);
      break;
  }
  return c;
}

}  // namespace

std::vector<uint8_t> DrawEmoji(int n, int size) {
  std::vector<uint8_t> px(size_t(size) * size * 4);
  constexpr int kSub = 4;  // 4x4 samples per pixel smooth the edges
  for (int py = 0; py < size; ++py)
    for (int pxl = 0; pxl < size; ++pxl) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          float x = ((pxl + (sx + 0.5f) / kSub) / size) * 2.0f - 1.0f;
          float y = 1.0f - ((py + (sy + 0.5f) / kSub) / size) * 2.0f;
          Rgba c = Sample(n, x, y);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      uint8_t* o = &px[(size_t(py) * size + pxl) * 4];
      float inv = a > 0 ? 1.0f / a : 0.0f;  // colour un-premultiplied, alpha averaged
      o[0] = uint8_t(std::lround(std::clamp(r * inv, 0.0f, 1.0f) * 255));
      o[1] = uint8_t(std::lround(std::clamp(g * inv, 0.0f, 1.0f) * 255));
      o[2] = uint8_t(std::lround(std::clamp(b * inv, 0.0f, 1.0f) * 255));
      o[3] = uint8_t(std::lround(a / (kSub * kSub) * 255));
    }
  return px;
}

bool WriteEmojiPictures(const std::string& dir, int size) {
  std::error_code ec;  // a folder that cannot be made shows as the first write failing
  std::filesystem::create_directories(dir, ec);
  for (int n = 1; n <= kEmojiCount; ++n) {
    std::vector<uint8_t> px = DrawEmoji(n, size);
    std::string file = dir + "/emoji" + std::to_string(n) + ".png";
    if (!stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4)) return false;
  }
  return true;
}

}  // namespace mf::tools

#ifdef MF_GEN_EMOJI_MAIN
#include <cstdio>
int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "assets/Resources/Emoji";
  if (!mf::tools::WriteEmojiPictures(dir, 128)) {
    std::fprintf(stderr, "gen_emoji: could not write the pictures into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
#endif
