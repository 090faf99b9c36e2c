/*
 * Turns a TrueType font into a square single-channel picture with a table of 224 glyphs, and turns
 * text into quads that point into that picture. The font's bytes must pass FontFault before
 * stb_truetype measures and packs the glyphs; a finished atlas can also be written to bytes and
 * read back without the font. Either way the glyph table ends up complete and in codepoint order,
 * which the lookup behind layout and measuring relies on.
 */
#include "engine/render/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/format.h"
#include "engine/core/utf8.h"
#include "engine/render/font_check.h"

namespace eng {

namespace {

// The range has no gaps, so a codepoint's place in the glyph table is cp - 32: 'A' (65) is entry
// 33.
constexpr uint32_t kFirst = 32, kCount = 224;  // printable ASCII and Latin-1
constexpr uint32_t kMagic = 0x3141464d;        // "MFA1"

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::filesystem::path& ttf, float pixelHeight, std::string* fault) {
  std::ifstream in(ttf, std::ios::binary);
  if (!in) {
    if (fault) *fault = "cannot be read";
    return nullptr;
  }
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Bake(data, pixelHeight, fault);
}

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::vector<uint8_t>& ttf, float pixelHeight, std::string* fault) {
  auto fail = [&](std::string why) {
    if (fault) *fault = std::move(why);
    return nullptr;
  };
  // stb_truetype trusts the file it reads: the file is checked whole before it looks inside.
  std::string why = FontFault(ttf.data(), ttf.size());
  if (!why.empty()) return fail(why);
  unsigned char* data = const_cast<unsigned char*>(ttf.data());  // stb_truetype only reads it
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, data, 0)) return fail("not a font stb_truetype takes");

  // The packer stb_truetype falls back on places a glyph wider than the picture anyway (and
  // its pixels would run over the rows below): the picture starts at the largest glyph.
  constexpr int kOversampleX = 2, kOversampleY = 1, kPadding = 1, kMaxSize = 4096;
  // stb_truetype divides the height by ascent minus descent, which FontFault has made sure is
  // above zero.
  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int largest = 0;
  for (uint32_t cp = kFirst; cp < kFirst + kCount; ++cp) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&info, int(cp), scale * kOversampleX, scale * kOversampleY, 0, 0, &x0, &y0, &x1,
                                        &y1);
    // The same sum as the packer's: a box of 60 by 37 needs 60 + 1 + 1 = 62 across and 37 + 1 + 0
    // = 38 down, so its side is 62.
    const int side = std::max(x1 - x0 + kPadding + kOversampleX - 1, y1 - y0 + kPadding + kOversampleY - 1);
    if (side > kMaxSize)
      return fail(
          Format("the glyph of {0} is {1} pixels across, larger than the biggest atlas", CodepointName(cp), side));
    largest = std::max(largest, side);
  }

  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  std::vector<stbtt_packedchar> packed(kCount);
  // Grow the picture until every glyph fits.
  for (int size = 256; size <= kMaxSize; size *= 2) {
    // A largest glyph of 300 skips 256 and starts at 512; as it is at most kMaxSize, at least one
    // size is tried.
    if (size < largest) continue;
    atlas->width_ = atlas->height_ = size;
    atlas->pixels_.assign(size_t(size) * size, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas->pixels_.data(), size, size, 0, kPadding, nullptr)) return fail("out of memory");
    stbtt_PackSetOversampling(&pc, kOversampleX, kOversampleY);  // sharper edges when labels are scaled
    bool ok = stbtt_PackFontRange(&pc, data, 0, pixelHeight, kFirst, kCount, packed.data()) != 0;
    // Frees the packer's working memory, so it comes before either way out of the loop.
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (size == kMaxSize) return fail("its glyphs do not fit the biggest atlas");
  }

  // With an ascent of 1600 and a descent of -448 units, 48 pixels give a scale of 48 / 2048, so
  // 37.5, -10.5 and a line height of 48. The gap is left out.
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent_ = ascent * scale;
  atlas->descent_ = descent * scale;
  atlas->lineHeight_ = atlas->ascent_ - atlas->descent_;
  float w = float(atlas->width_), h = float(atlas->height_);
  for (const stbtt_packedchar& p : packed)
    atlas->glyphs_.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 / w, p.y0 / h, p.x1 / w, p.y1 / h, p.xadvance});
  return atlas;
}

// The picture and the glyph table as bytes, for the atlas baked at build time: a header
// (magic, the font file's size, picture size, metrics, glyph count), the glyphs, the pixels.
std::vector<uint8_t> FontAtlas::Serialize(uint64_t fontFileSize) const {
  std::vector<uint8_t> out;
  // Copies raw memory, so the reader must share this machine's byte order and the layout of Glyph.
  auto put = [&out](const auto& v) {
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
  };
  // Deserialize reads these fields in the same order and sizes: a header of 36 bytes, 224 glyphs
  // of 36 bytes each, then one byte a pixel.
  put(kMagic);
  put(fontFileSize);
  put(int32_t(width_));
  put(int32_t(height_));
  put(lineHeight_);
  put(ascent_);
  put(descent_);
  put(uint32_t(glyphs_.size()));
  for (const Glyph& g : glyphs_) put(g);
  const size_t at = out.size();
  out.resize(at + pixels_.size());
  std::memcpy(out.data() + at, pixels_.data(), pixels_.size());
  return out;
}

std::unique_ptr<FontAtlas> FontAtlas::Deserialize(const uint8_t* data, size_t size, uint64_t& fontFileSize) {
  size_t at = 0;
  auto get = [&](auto& v) {
    // at never passes size, so the subtraction cannot wrap.
    if (size - at < sizeof v) return false;
    std::memcpy(&v, data + at, sizeof v);
    at += sizeof v;
    return true;
  };
  uint32_t magic = 0, count = 0;
  int32_t w = 0, h = 0;
  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  // The count must be exactly kCount because GlyphFor indexes the table without a further check.
  // fontFileSize may already be overwritten when nullptr comes back.
  if (!get(magic) || magic != kMagic || !get(fontFileSize) || !get(w) || !get(h) || !get(atlas->lineHeight_) ||
      !get(atlas->ascent_) || !get(atlas->descent_) || !get(count) || count != kCount || w <= 0 || h <= 0)
    return nullptr;
  atlas->glyphs_.resize(count);
  for (Glyph& g : atlas->glyphs_)
    if (!get(g)) return nullptr;
  if (size - at != size_t(w) * size_t(h)) return nullptr;
  atlas->width_ = w;
  atlas->height_ = h;
  atlas->pixels_.assign(data + at, data + size);
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t cp) const {
  if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
  return glyphs_[cp - kFirst];
}

float FontAtlas::LineWidth(const std::vector<uint32_t>& line) const {
  float px = 0.0f;
  for (uint32_t cp : line) px += GlyphFor(cp).advance;
  return px / lineHeight_;
}

void FontAtlas::Layout(const std::string& utf8, TextAnchor anchor, std::vector<GlyphQuad>& out) const {
  // Starting with one line makes empty text a line without quads; a closing newline adds an empty
  // line, which moves the text up by half a line. The quads are added to out, which is not
  // cleared.
  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t cp : Codepoints(utf8)) {
    if (cp == '\n')
      lines.emplace_back();
    else if (cp != '\r')
      lines.back().push_back(cp);
  }
  const float unit = 1.0f / lineHeight_;
  const float n = float(lines.size());
  // With ascent 37.5, descent -10.5 and line height 48, the first of two lines has its baseline at
  // about 0.22 and fills 0..1, the second at about -0.78 and fills -1..0.
  for (size_t i = 0; i < lines.size(); ++i) {
    // Baseline so that the block of lines is centred on y = 0 (y up, line units).
    float baseline = -(ascent_ + descent_) * 0.5f * unit + ((n - 1.0f) * 0.5f - float(i));
    float width = LineWidth(lines[i]);
    float pen = anchor == TextAnchor::Left ? 0.0f : anchor == TextAnchor::Center ? -0.5f * width : -width;
    for (uint32_t cp : lines[i]) {
      const Glyph& g = GlyphFor(cp);
      if (g.x1 > g.x0) {
        GlyphQuad q;
        // Glyph y points down and layout y up, so y1 gives the bottom edge: at a line height of
        // 48, y0 = -36 becomes a top 0.75 above the baseline.
        q.min = glm::vec2(pen + g.x0 * unit, baseline - g.y1 * unit);
        q.max = glm::vec2(pen + g.x1 * unit, baseline - g.y0 * unit);
        q.uvMin = glm::vec2(g.u0, g.v0);
        q.uvMax = glm::vec2(g.u1, g.v1);
        out.push_back(q);
      }
      pen += g.advance * unit;
    }
  }
}

float FontAtlas::Measure(const std::string& utf8) const {
  float widest = 0.0f;
  std::vector<uint32_t> line;
  for (uint32_t cp : Codepoints(utf8)) {
    if (cp == '\n') {
      widest = std::max(widest, LineWidth(line));
      line.clear();
    } else if (cp != '\r') {
      line.push_back(cp);
    }
  }
  // The last line has no newline after it, so it is counted here.
  return std::max(widest, LineWidth(line));
}

}  // namespace eng
