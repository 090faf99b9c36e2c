// FontAtlas: the glyphs of one TrueType font baked into a single-channel picture (with
// stb_truetype), and the layout of text into quads on it.
//
// The game's font is "Fonts/DejaVuSans-Bold" (.ttf, shipped with its licence beside it).
// Layout works in line units: a line is 1 high, its box is centred on y = 0, y points up,
// and x = 0 is the left end, the middle or the right end of each line by the alignment.
// Several lines ("\n") stack downwards around the same centre. Characters outside
// printable ASCII and Latin-1 show as '?'.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class TextAnchor { Left, Center, Right };

struct GlyphQuad {
  glm::vec2 min, max;      // corners in line units
  glm::vec2 uvMin, uvMax;  // on the atlas: uvMin at the top-left corner (min.x, max.y), v down
};

class FontAtlas {
 public:
  // The game's font (GameFontFile): the atlas baked at build time when the font file is the
  // one it was baked from, else baked once now, falling back to the baked one (with one
  // error line) when that font's glyphs do not fit.
  static const FontAtlas* Default();
  // Bakes a font file at `pixelHeight` pixels per line; nullptr when the file is not a font
  // the game can use (see FontFault, or a glyph too big for the atlas), with `fault` saying why.
  static std::unique_ptr<FontAtlas> Bake(const std::filesystem::path& ttf, float pixelHeight,
                                         std::string* fault = nullptr);
  static std::unique_ptr<FontAtlas> Bake(const std::vector<uint8_t>& ttf, float pixelHeight,
                                         std::string* fault = nullptr);
  // The atlas as bytes and back (the build bakes the game's font once, so start-up need not);
  // the size of the font file it came from travels with it. nullptr for bytes that are not one.
  std::vector<uint8_t> Serialize(uint64_t fontFileSize) const;
  static std::unique_ptr<FontAtlas> Deserialize(const uint8_t* data, size_t size, uint64_t& fontFileSize);
  static constexpr float kDefaultPixelHeight = 48.0f;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // coverage, row 0 at the top

  void Layout(const std::string& utf8, TextAnchor anchor, std::vector<GlyphQuad>& out) const;
  // Width of the widest line, in line units.
  float Measure(const std::string& utf8) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, pixels, y down
    float u0, v0, u1, v1;
    float advance;
  };
  const Glyph& GlyphFor(uint32_t codepoint) const;
  float LineWidth(const std::vector<uint32_t>& line) const;

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<Glyph> glyphs_;  // codepoints 32..255
  float lineHeight_ = 1.0f;    // pixels: ascent - descent
  float ascent_ = 0.0f, descent_ = 0.0f;
};

}  // namespace eng
