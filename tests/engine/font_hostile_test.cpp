// Hostile font files: cut short, random bytes after the sfnt version, tables past the end of
// the file, a wrong loca format, glyph boxes bigger than any atlas, a glyph made of itself,
// a character map past the font's glyphs, an outline running past its glyph. Each is turned
// away before stb_truetype reads it: no label atlas is baked from it, and the interface
// atlas says what is wrong in one line and draws its text with the built-in font. The small
// font they are spoiled from, and the shipped font, pass whole.
#include <gtest/gtest.h>

#include <cctype>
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

// A well-formed font whose bar is 32767 units wide on a line of 500: wider than any atlas,
// and two of its bars (under the space) reach the last row of the label atlas's first try.
std::vector<uint8_t> WideGlyphFont() {
  return TinyFont{.ascender = 500, .descender = 0, .barBox = {0, 0, 32767, 1312}}.Build();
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
  cases.push_back({"a glyph box wider than any atlas", WideGlyphFont(), ""});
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

const std::vector<Hostile>& AllHostile() {
  static const std::vector<Hostile> all = HostileFonts();
  return all;
}

TEST(HostileFont, FilesCutAnywhereInTheHeaderAreRefused) {
  const std::vector<uint8_t> tiny = TinyFont().Build();
  for (size_t cut : {0, 4, 11, 12, 100}) EXPECT_NE(FaultOf({tiny.begin(), tiny.begin() + cut}), "") << cut << " bytes";
}

// One font of the table per case.
class HostileFontCase : public mf::test::EngineTest, public ::testing::WithParamInterface<size_t> {
 protected:
  const Hostile& Font() const { return AllHostile()[GetParam()]; }
};

TEST_P(HostileFontCase, TheCheckNamesWhatIsWrong) {
  const std::string fault = FaultOf(Font().font);
  if (*Font().fault)
    EXPECT_NE(fault.find(Font().fault), std::string::npos) << fault;
  else
    EXPECT_EQ(fault, "") << "a well-formed font whose glyphs are only too big";
  EXPECT_LT(fault.size(), 200u) << fault;
}

TEST_P(HostileFontCase, NoLabelAtlasIsBakedFromIt) {
  std::string fault;
  EXPECT_EQ(FontAtlas::Bake(Font().font, FontAtlas::kDefaultPixelHeight, &fault), nullptr);
  EXPECT_FALSE(fault.empty());
}

TEST_P(HostileFontCase, TheInterfaceSaysSoInOneLineAndDrawsWithTheBuiltInFont) {
  const std::span<const uint8_t> builtIn = eng::BuiltInFontFile();
  UiAtlas reference(std::vector<uint8_t>(builtIn.begin(), builtIn.end()), "the built-in font");
  ASSERT_TRUE(logLines.empty());
  UiAtlas atlas(Font().font, "Hostile.ttf");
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

// Named after the case ("TheShippedFontCutTo40KB").
std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name;
  bool upper = true;
  for (const char* c = AllHostile()[info.param].what; *c; ++c) {
    if (*c == '\'') continue;
    if (!std::isalnum(static_cast<unsigned char>(*c))) {
      upper = true;
      continue;
    }
    name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fonts, HostileFontCase, ::testing::Range(size_t(0), AllHostile().size()), CaseName);

class HostileFontUi : public mf::test::EngineTest {};

// The glyphs painted are the built-in font's, inside the atlas (the boxes of the hostile
// font's glyphs would have run past its end).
TEST_F(HostileFontUi, GlyphsTooBigForTheAtlasAreNotPainted) {
  UiAtlas atlas(WideGlyphFont(), "Wide.ttf");
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(LogHas("does not fit the atlas"));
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
