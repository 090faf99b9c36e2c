// UiAtlas: the one picture most of the interface is drawn from, so that a whole screen is a
// few draws. It holds the game's font as a distance field (sharp at every size, with cheap
// outlines), the panel shapes, drawn here from distance functions: "UI/White", "UI/Rounded"
// (a rounded panel for 9-slicing), "UI/Ring" (its outline), "UI/Circle", "UI/Shadow" (a soft
// panel shadow), "UI/Gloss" (a panel highlight), and the game's own pictures: every .png in
// a folder, named by its path there ("Icon/Restart.png" is the sprite "UI/Icon/Restart").
// A picture that cannot be read or does not fit gives one error line naming the file.
//
// Glyph metrics come without the pixels: headless runs measure text but never build the
// picture. Pixels are made on the first Image() call, or ahead of it on a thread. Every
// glyph's box is checked to lie inside the glyphs' half of the atlas before it is painted.
//
// The build paints the game's atlas once (scripts/bake_ui_atlas.cpp) and the game loads
// that picture instead of painting it. The baked file carries a hash of everything the
// picture is painted from (font, pictures, their places); when the file is missing or its
// hash is not this atlas's, the atlas is painted as before, without a word.
#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ui_draw_list.h"

namespace eng::ui {

struct AtlasSprite {
  glm::vec4 uv{0.0f};      // u0, v0 (top left), u1, v1
  glm::vec2 size{0.0f};    // pixels
  glm::vec4 border{0.0f};  // 9-slice borders in pixels: left, bottom, right, top
};

struct AtlasGlyph {
  float advance = 0.0f;    // base pixels
  glm::vec2 offset{0.0f};  // top-left corner from the pen on the baseline, base pixels, y down
  glm::vec2 size{0.0f};    // base pixels (padding included)
  glm::vec4 uv{0.0f};
  bool visible = false;
};

// The game's pictures, a folder in the resources.
inline constexpr const char* kInterfacePictureFolder = "Atlas/Interface";

// Where the build puts the game's baked atlas.
std::filesystem::path BakedAtlasFile();

class UiAtlas {
 public:
  // The game's: its font file (GameFontFile) and its pictures (kInterfacePictureFolder).
  static UiAtlas& Get();
  // An atlas of its own from any font file and picture folder (none when empty); `source`
  // names the font in messages. A font that fails FontFault, or whose glyphs do not fit the
  // atlas, gives one error line and the built-in font is used instead. `baked`: a baked
  // picture (SaveBaked) to load instead of painting when it matches.
  UiAtlas(std::vector<uint8_t> font, std::string source, const std::filesystem::path& pictures = {},
          std::filesystem::path baked = {});

  // A named sprite, or nullptr.
  const AtlasSprite* Sprite(const std::string& name) const;
  const AtlasSprite& white() const { return *Sprite("UI/White"); }

  // Font: distances are stored around level 0.5; one base pixel is `sdfPerPixel` of level.
  const AtlasGlyph& Glyph(uint32_t codepoint) const;
  float basePixels() const { return base_; }  // line height the glyphs were made at
  float ascent() const { return ascent_; }    // base pixels above the baseline
  float descent() const { return descent_; }  // base pixels below (positive)
  float sdfPerPixel() const { return sdfPerPixel_; }
  bool hasFont() const { return fontOk_; }

  // The pictures' pixels, made on first use (or by PaintAhead, waited for here).
  const UiAtlasImage& Image();
  // Starts making the pixels on a thread of their own, so the first drawn frame does not
  // wait the whole time for them (windowed runs call it when a canvas comes up).
  void PaintAhead();

  // Whether the pixels came from the baked picture (after Image()).
  bool fromBaked() const { return fromBaked_; }
  // A hash of everything the pixels are painted from: the font, the pictures' bytes and
  // every sprite's and glyph's place.
  uint64_t ContentHash() const;
  // Writes the pixels (painted or loaded) with ContentHash() for UseBaked; false when the
  // file cannot be written.
  bool SaveBaked(const std::filesystem::path& file);

 private:
  void Plan(const std::string& source, const std::filesystem::path& pictures);
  // Places for the folder's pictures, on shelves from row `top` of the right half; the
  // atlas grows downwards when they need it.
  void PlanPictures(const std::filesystem::path& folder, int top);
  // The glyphs' metrics and places from fontData_ (checked with FontFault first unless it
  // has been); what is wrong when they cannot be had.
  std::string PlanGlyphs(bool checked);
  void Paint();
  // The pixels from baked_ when its hash is this atlas's; false otherwise.
  bool LoadBaked();
  void Make() {
    fromBaked_ = LoadBaked();
    if (!fromBaked_) Paint();
  }

  struct Entry {
    std::string name;
    glm::ivec4 rect;  // x, y, w, h in the atlas
    glm::vec4 border;
    std::filesystem::path file;  // a picture's, painted from the file
  };
  std::vector<Entry> entries_;
  std::vector<AtlasSprite> sprites_;
  std::vector<AtlasGlyph> glyphs_;  // codepoints 32..126
  std::vector<glm::ivec4> glyphRects_;
  std::vector<uint8_t> fontData_;
  std::filesystem::path baked_;
  bool fontOk_ = false;
  float base_ = 56.0f, ascent_ = 0.0f, descent_ = 0.0f, sdfPerPixel_ = 0.0f, fontScale_ = 0.0f;
  int padding_ = 8;
  int height_ = 1024;  // the picture's rows
  UiAtlasImage image_;
  bool painted_ = false;
  bool fromBaked_ = false;
  std::future<void> painting_;
};

}  // namespace eng::ui
