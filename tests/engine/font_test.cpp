// The font atlas: the shipped font bakes, and text lays out by its anchor, one line unit
// per line, centred on the label's origin.
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/font_atlas.h"
#include "engine/render/sprite_batch.h"

namespace {

using eng::FontAtlas;
using eng::GlyphQuad;
using eng::TextAnchor;

std::vector<GlyphQuad> Lay(const std::string& text, TextAnchor a) {
  std::vector<GlyphQuad> q;
  FontAtlas::Default()->Layout(text, a, q);
  return q;
}

TEST(FontAtlas, ShippedFontBakesWithItsLicence) {
  const std::string dir = std::string(MF_SOURCE_DIR) + "/assets/Resources/Fonts/";
  EXPECT_TRUE(std::filesystem::exists(dir + "DejaVuSans-Bold.LICENSE.txt"));
  const FontAtlas* f = FontAtlas::Default();
  ASSERT_NE(f, nullptr);
  EXPECT_GT(f->width(), 0);
  ASSERT_EQ(f->pixels().size(), size_t(f->width()) * f->height());
  size_t inked = 0;
  for (uint8_t p : f->pixels()) inked += p > 0;
  EXPECT_GT(inked, f->pixels().size() / 50);
  EXPECT_EQ(FontAtlas::Bake(dir + "DejaVuSans-Bold.LICENSE.txt", 32.0f), nullptr);  // not a font
}

TEST(FontAtlas, AnchorsShiftTheSameLayout) {
  const std::string text = "x12";
  float width = FontAtlas::Default()->Measure(text);
  EXPECT_GT(width, 1.0f);
  auto left = Lay(text, TextAnchor::Left), centre = Lay(text, TextAnchor::Center), right = Lay(text, TextAnchor::Right);
  ASSERT_EQ(left.size(), 3u);
  ASSERT_EQ(centre.size(), left.size());
  ASSERT_EQ(right.size(), left.size());
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_NEAR(centre[i].min.x, left[i].min.x - width / 2, 1e-4f);
    EXPECT_NEAR(right[i].max.x, left[i].max.x - width, 1e-4f);
    EXPECT_FLOAT_EQ(centre[i].min.y, left[i].min.y);
  }
  EXPECT_GE(left.front().min.x, -0.05f);
  EXPECT_LE(right.back().max.x, 0.05f);
}

TEST(FontAtlas, LinesAreOneUnitApartAndCentredTogether) {
  auto one = Lay("H", TextAnchor::Center);
  ASSERT_EQ(one.size(), 1u);
  // A capital sits inside the line box [-0.5, 0.5] and around its middle.
  EXPECT_GT(one[0].min.y, -0.5f);
  EXPECT_LT(one[0].max.y, 0.5f);
  EXPECT_LT(std::abs(one[0].min.y + one[0].max.y), 0.35f);
  auto two = Lay("H\nH", TextAnchor::Center);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[0].min.y - two[1].min.y, 1.0f, 1e-4f);
  EXPECT_NEAR(two[0].min.y, one[0].min.y + 0.5f, 1e-4f);
}

TEST(FontAtlas, CharactersWithoutAGlyphShowAsQuestionMarks) {
  auto euro = Lay("\xE2\x82\xAC", TextAnchor::Left), q = Lay("?", TextAnchor::Left);
  ASSERT_EQ(euro.size(), 1u);
  EXPECT_EQ(euro[0].uvMin, q[0].uvMin);
  auto cut = Lay("a\xC3", TextAnchor::Left);  // a sequence cut off at the end
  EXPECT_EQ(cut.size(), 2u);
  EXPECT_EQ(Lay("\xC3\xA9", TextAnchor::Left).size(), 1u);  // é is in the atlas
}

TEST(FontAtlas, LabelQuadsFollowTheModelAndFontSize) {
  std::vector<eng::SpriteVertex> v;
  glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(5, 6, 7));
  eng::AppendLabel(v, *FontAtlas::Default(), "II", TextAnchor::Center, 2.0f, model, eng::Color(1, 0, 0, 1));
  ASSERT_EQ(v.size(), 12u);  // two quads, two triangles each
  float minX = 1e9f, maxX = -1e9f;
  for (auto& s : v) {
    EXPECT_FLOAT_EQ(s.position.z, 7.0f);
    EXPECT_LT(std::abs(s.position.y - 6.0f), 1.0f);  // inside one line of height 2 around y = 6
    minX = std::min(minX, s.position.x);
    maxX = std::max(maxX, s.position.x);
  }
  EXPECT_NEAR((minX + maxX) / 2, 5.0f, 0.1f);
}

}  // namespace
