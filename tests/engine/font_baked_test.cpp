// The font atlas the build bakes: it is what the game uses, it is the shipped font baked
// afresh, and bytes that are not an atlas are turned away.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/font_atlas.h"

namespace {

using eng::FontAtlas;

const std::filesystem::path kFont = std::filesystem::path(MF_SOURCE_DIR) / "assets/Resources/Fonts/DejaVuSans-Bold.ttf";

// The vector starts empty on each call, so the quads of two atlases can be compared index by
// index.
std::vector<eng::GlyphQuad> LayoutOf(const FontAtlas& f, const std::string& text) {
  std::vector<eng::GlyphQuad> q;
  f.Layout(text, eng::TextAnchor::Center, q);
  return q;
}

TEST(FontBaked, DefaultIsTheShippedFontBakedAfresh) {
  const FontAtlas* baked = FontAtlas::Default();
  ASSERT_NE(baked, nullptr);
  auto fresh = FontAtlas::Bake(kFont, FontAtlas::kDefaultPixelHeight);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(baked->width(), fresh->width());
  EXPECT_EQ(baked->height(), fresh->height());
  // The buffers are compared inside EXPECT_TRUE, so a mismatch reports only false and prints none
  // of the pixel values.
  EXPECT_TRUE(baked->pixels() == fresh->pixels());
  // The text has a line break and two letters of two UTF-8 bytes each, so equal quads cover line
  // placement and characters beyond ASCII too.
  auto a = LayoutOf(*baked, "Level 12\nx9 ÄÖ"), b = LayoutOf(*fresh, "Level 12\nx9 ÄÖ");
  // The loop indexes b by a's size, so a difference in length has to end the test here.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].min, b[i].min);
    EXPECT_EQ(a[i].uvMax, b[i].uvMax);
  }
}

TEST(FontBaked, SerializedAtlasComesBackWholeAndBrokenBytesAreRefused) {
  auto fresh = FontAtlas::Bake(kFont, FontAtlas::kDefaultPixelHeight);
  ASSERT_NE(fresh, nullptr);
  // 1234 is an arbitrary tag: it has to come back through Deserialize's last argument unchanged.
  const std::vector<uint8_t> bytes = fresh->Serialize(1234);
  uint64_t from = 0;
  auto back = FontAtlas::Deserialize(bytes.data(), bytes.size(), from);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(from, 1234u);
  // Measure works from the glyph metrics, so this shows that they survive the round trip.
  EXPECT_FLOAT_EQ(back->Measure("Gift 100%"), fresh->Measure("Gift 100%"));

  std::vector<uint8_t> wrongMagic = bytes;
  // Flipping every bit makes the first byte differ from the real one, whatever that is.
  wrongMagic[0] ^= 0xff;
  const struct {
    const char* what;
    std::vector<uint8_t> data;
  } broken[] = {{"empty", {}},
                {"header only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)},
                {"cut pixels", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
                {"one byte too many",
                 [&] {
                   // Works on a copy, as bytes is also the source of the other cases. With "cut
                   // pixels" this brackets the right length: one byte less and one byte more are
                   // both refused.
                   auto v = bytes;
                   v.push_back(0);
                   return v;
                 }()},
                {"wrong magic", wrongMagic}};
  // For "empty", data() may be null and the size is 0.
  for (const auto& b : broken) EXPECT_EQ(FontAtlas::Deserialize(b.data.data(), b.data.size(), from), nullptr) << b.what;
}

}  // namespace
