// Hostile font files: cut short, random bytes after the sfnt version, tables past the end of
// the file, a wrong loca format, glyph boxes bigger than any atlas, a glyph made of itself,
// a character map past the font's glyphs, an outline running past its glyph. Each is turned
// away before stb_truetype reads it: no label atlas is baked from it, and the interface
// atlas says what is wrong in one line and draws its text with the built-in font. The small
// font they are spoiled from, and the shipped font, pass whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/render/font_atlas.h"
#include "engine/render/font_check.h"
#include "engine/render/game_font.h"
#include "engine/ui/ui_atlas.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tiny_font.h"

namespace {

using eng::FontAtlas;
using eng::FontFault;
using eng::ui::UiAtlas;
using mf::test::TinyFont;

std::vector<uint8_t> ShippedFont() {
  std::ifstream in(std::filesystem::path(MF_SOURCE_DIR) / "assets/Resources/Fonts/DejaVuSans-Bold.ttf",
                   std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string FaultOf(const std::vector<uint8_t>& font) { return FontFault(font.data(), font.size()); }

struct Hostile {
  const char* what;
  std::vector<uint8_t> font;
  const char* fault;  // a part of what FontFault says
};

std::vector<Hostile> HostileFonts() {
  std::vector<Hostile> cases;
  const std::vector<uint8_t> tiny = TinyFont().Build(), shipped = ShippedFont();

  cases.push_back(
      {"the shipped font cut to 40 kB", {shipped.begin(), shipped.begin() + 40000}, "past the end of the file"});
  cases.push_back({"the small font cut in half", {tiny.begin(), tiny.begin() + tiny.size() / 2}, "past the end"});
  {
    std::vector<uint8_t> noise = {0, 1, 0, 0};
    std::mt19937 random(11);
    for (int i = 0; i < 4096; ++i) noise.push_back(uint8_t(random()));
    cases.push_back({"random bytes after the sfnt version", noise, "past the end of the file"});
  }
  {
    std::vector<uint8_t> f = tiny;
    TinyFont::PutU32(f, TinyFont::Record(f, "glyf") + 8, uint32_t(f.size() + 100));
    cases.push_back({"glyf's offset past the end", f, "table \"glyf\""});
  }
  {
    std::vector<uint8_t> f = shipped;
    TinyFont::PutU32(f, TinyFont::Record(f, "hmtx") + 12, 0x7fffffff);
    cases.push_back({"the shipped font's hmtx length past the end", f, "table \"hmtx\""});
  }
  {
    // Short offsets read as long ones point far past the glyphs.
    std::vector<uint8_t> f = tiny;
    TinyFont::PutU16(f, TinyFont::TableAt(f, "head") + 50, 1);
    cases.push_back({"short loca offsets said to be long", f, "table \"loca\""});
  }
  {
    // Long offsets read as short ones point into the middle of glyphs.
    std::vector<uint8_t> f = TinyFont{.locFormat = 1}.Build();
    TinyFont::PutU16(f, TinyFont::TableAt(f, "head") + 50, 0);
    cases.push_back({"long loca offsets said to be short", f, "loca"});
  }
  {
    std::vector<uint8_t> f = shipped;
    TinyFont::PutU16(f, TinyFont::TableAt(f, "head") + 50, 7);
    cases.push_back({"an unknown loca format", f, "indexToLocFormat is 7"});
  }
  cases.push_back({"a glyph box wider than any atlas",
                   TinyFont{.ascender = 500, .descender = 0, .barBox = {0, 0, 32767, 700}}.Build(), ""});
  cases.push_back({"a glyph made of itself", TinyFont{.aPart = 2}.Build(), "in a loop"});
  {
    // '!' listed as glyph 40 of 4.
    std::vector<uint8_t> f = tiny;
    const size_t sub = TinyFont::TableAt(f, "cmap") + 12, list = sub + 16 + 8 * 3;
    TinyFont::PutU16(f, list, 40);
    cases.push_back({"characters mapped past the font's glyphs", f, "cmap maps U+0021 to glyph 40"});
  }
  {
    // The bar's last contour said to end at point 60000: its flags run past the glyph.
    std::vector<uint8_t> f = tiny;
    const size_t glyf = TinyFont::TableAt(f, "glyf"), loca = TinyFont::TableAt(f, "loca");
    const size_t bar = glyf + 2 * (size_t(f[loca + 2]) << 8 | f[loca + 3]);
    TinyFont::PutU16(f, bar + 10 + 2, 60000);
    cases.push_back({"an outline running past its glyph", f, "glyph 1's outline ends past its end"});
  }
  return cases;
}

TEST(HostileFont, TheShippedFontAndTheSmallOnePassTheCheck) {
  EXPECT_EQ(FaultOf(ShippedFont()), "");
  EXPECT_EQ(FaultOf(TinyFont().Build()), "");
  EXPECT_EQ(FaultOf(TinyFont{.locFormat = 1}.Build()), "");
  const std::span<const uint8_t> builtIn = eng::BuiltInFontFile();
  EXPECT_EQ(std::vector<uint8_t>(builtIn.begin(), builtIn.end()), ShippedFont());
  auto atlas = FontAtlas::Bake(TinyFont().Build(), 32.0f);
  ASSERT_NE(atlas, nullptr);
  EXPECT_NEAR(atlas->Measure("AB"), (700.0f + 400.0f) / 1000.0f, 0.05f);
}

TEST(HostileFont, EachIsRefusedNamingWhatIsWrong) {
  for (const Hostile& h : HostileFonts()) {
    SCOPED_TRACE(h.what);
    const std::string fault = FaultOf(h.font);
    if (*h.fault) {
      EXPECT_NE(fault.find(h.fault), std::string::npos) << fault;
    } else {
      EXPECT_EQ(fault, "") << "a well-formed font whose glyphs are only too big";
    }
    EXPECT_LT(fault.size(), 200u) << fault;
  }
  for (size_t cut : {0, 4, 11, 12, 100}) {
    const std::vector<uint8_t> tiny = TinyFont().Build();
    EXPECT_NE(FaultOf({tiny.begin(), tiny.begin() + cut}), "") << cut << " bytes";
  }
}

TEST(HostileFont, NoLabelAtlasIsBakedFromOne) {
  for (const Hostile& h : HostileFonts()) {
    SCOPED_TRACE(h.what);
    std::string fault;
    EXPECT_EQ(FontAtlas::Bake(h.font, FontAtlas::kDefaultPixelHeight, &fault), nullptr);
    EXPECT_FALSE(fault.empty());
  }
}

class HostileFontUi : public mf::test::EngineTest {};

TEST_F(HostileFontUi, TheInterfaceSaysSoInOneLineAndDrawsWithTheBuiltInFont) {
  const std::span<const uint8_t> builtIn = eng::BuiltInFontFile();
  UiAtlas reference(std::vector<uint8_t>(builtIn.begin(), builtIn.end()), "the built-in font");
  ASSERT_TRUE(logLines.empty());
  for (const Hostile& h : HostileFonts()) {
    SCOPED_TRACE(h.what);
    logLines.clear();
    UiAtlas atlas(h.font, "Hostile.ttf");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].rfind("font Hostile.ttf: ", 0), 0u) << logLines[0];
    EXPECT_NE(logLines[0].find("built-in font"), std::string::npos) << logLines[0];
    EXPECT_LT(logLines[0].size(), 300u) << logLines[0];
    ASSERT_TRUE(atlas.hasFont());
    EXPECT_FLOAT_EQ(atlas.ascent(), reference.ascent());
    for (uint32_t cp : {'A', 'g', '?'}) {
      EXPECT_FLOAT_EQ(atlas.Glyph(cp).advance, reference.Glyph(cp).advance);
      EXPECT_EQ(atlas.Glyph(cp).uv, reference.Glyph(cp).uv);
    }
  }
}

// The glyphs painted are the built-in font's, inside the atlas (the boxes of the hostile
// font's glyphs would have run past its end).
TEST_F(HostileFontUi, GlyphsTooBigForTheAtlasAreNotPainted) {
  UiAtlas atlas(TinyFont{.ascender = 500, .descender = 0, .barBox = {0, 0, 32767, 700}}.Build(), "Wide.ttf");
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("does not fit the atlas"), std::string::npos) << logLines[0];
  const eng::UiAtlasImage& image = atlas.Image();
  ASSERT_EQ(image.rgba.size(), size_t(image.width) * image.height * 4);
  const glm::vec4 uv = atlas.Glyph('W').uv;
  size_t inked = 0;
  for (int y = int(uv.y * float(image.height)); y < int(uv.w * float(image.height)); ++y)
    for (int x = int(uv.x * float(image.width)); x < int(uv.z * float(image.width)); ++x)
      inked += image.rgba[(size_t(y) * image.width + x) * 4 + 3] > 128;
  EXPECT_GT(inked, 50u);
}

TEST_F(HostileFontUi, TheSmallFontIsUsedAsItIs) {
  UiAtlas atlas(TinyFont().Build(), "Tiny.ttf");
  EXPECT_TRUE(logLines.empty());
  ASSERT_TRUE(atlas.hasFont());
  EXPECT_FLOAT_EQ(atlas.Glyph('A').advance, 700.0f * atlas.basePixels() / 1000.0f);
  EXPECT_FALSE(atlas.Glyph(' ').visible);
  EXPECT_TRUE(atlas.Glyph('A').visible);
  // Its 'A' is two bars 100 units apart: the glyph's box is 500 units wide, with padding.
  EXPECT_NEAR(atlas.Glyph('A').size.x, 500.0f * atlas.basePixels() / 1000.0f + 16.0f, 1.5f);
}

}  // namespace
