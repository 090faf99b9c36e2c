// The interface atlas's pictures from a folder: each .png named by its path there, placed
// clear of the panel shapes and of each other, its pixels copied whole; a file that is no
// picture, or one too big for the atlas, is named in one error line and the others load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/game_font.h"
#include "engine/render/gl_image.h"
#include "engine/ui/ui_atlas.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using eng::ui::AtlasSprite;
using eng::ui::UiAtlas;

// A square of one colour, its corner pixel marked so a misplaced copy shows.
std::vector<uint8_t> Square(int side, uint8_t shade) {
  std::vector<uint8_t> rgba(size_t(side) * size_t(side) * 4, shade);
  rgba[0] = 1;
  return rgba;
}

class UiAtlasPictures : public mf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() / ("mf-atlas-pictures-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Icon");
  }
  void TearDown() override {
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  void Write(const std::string& name, int side, uint8_t shade) {
    ASSERT_TRUE(eng::WritePng((dir / name).string(), side, side, Square(side, shade)));
  }
  UiAtlas Atlas() { return UiAtlas(eng::GameFontFile().bytes, eng::GameFontFile().source, dir); }
  fs::path dir;
};

glm::ivec4 RectOf(const AtlasSprite& s, const eng::UiAtlasImage& image) {
  const glm::vec4 scale(image.width, image.height, image.width, image.height);
  return glm::ivec4(glm::round(glm::vec4(s.uv.x, s.uv.y, s.uv.z - s.uv.x, s.uv.w - s.uv.y) * scale));
}

// Whether the boxes overlap once `a` is grown by `margin` on every side.
bool Overlap(glm::ivec4 a, glm::ivec4 b, int margin = 0) {
  a += glm::ivec4(-margin, -margin, 2 * margin, 2 * margin);
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST_F(UiAtlasPictures, PicturesAreNamedByTheirPathAndCopiedWholeClearOfEachOther) {
  Write("Icon/Alpha.png", 128, 200);
  Write("Icon/Beta.png", 128, 150);
  Write("Wide.png", 256, 90);
  Write("Dot.png", 16, 40);
  std::ofstream(dir / "notes.txt") << "not a picture";
  UiAtlas atlas = Atlas();
  const eng::UiAtlasImage& image = atlas.Image();
  struct Case {
    const char* sprite;
    int side;
    uint8_t shade;
  };
  std::vector<glm::ivec4> placed;
  for (const char* shape : {"UI/White", "UI/Rounded", "UI/Shadow", "UI/Gloss", "UI/Circle", "UI/Ring"}) {
    ASSERT_TRUE(atlas.Sprite(shape)) << shape;
    placed.push_back(RectOf(*atlas.Sprite(shape), image));
  }
  for (const Case& c :
       {Case{"UI/Icon/Alpha", 128, 200}, {"UI/Icon/Beta", 128, 150}, {"UI/Wide", 256, 90}, {"UI/Dot", 16, 40}}) {
    const AtlasSprite* s = atlas.Sprite(c.sprite);
    ASSERT_TRUE(s) << c.sprite;
    EXPECT_EQ(s->size, glm::vec2(float(c.side))) << c.sprite;
    const glm::ivec4 r = RectOf(*s, image);
    ASSERT_EQ(r.z, c.side) << c.sprite;
    ASSERT_GE(r.x, 512) << c.sprite << " lies in the glyphs' half";
    // A few pixels apart, so that a small mipmap of one does not take in its neighbour.
    for (const glm::ivec4& other : placed) EXPECT_FALSE(Overlap(r, other, 4)) << c.sprite;
    placed.push_back(r);
    const std::vector<uint8_t> want = Square(c.side, c.shade);
    for (int y = 0; y < c.side; ++y)
      for (int x = 0; x < c.side; ++x)
        for (int k = 0; k < 4; ++k)
          ASSERT_EQ(image.rgba[(size_t(r.y + y) * size_t(image.width) + size_t(r.x + x)) * 4 + size_t(k)],
                    want[(size_t(y) * size_t(c.side) + size_t(x)) * 4 + size_t(k)])
              << c.sprite << " at " << x << "," << y;
  }
  EXPECT_FALSE(atlas.Sprite("UI/notes"));
  EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(UiAtlasPictures, ABrokenOrOversizedPictureIsNamedInOneLineAndTheOthersLoad) {
  Write("Good.png", 64, 180);
  std::ofstream(dir / "Broken.png") << "no PNG here";
  Write("Huge.png", 600, 10);  // wider than the pictures' half of the atlas
  UiAtlas atlas = Atlas();
  atlas.Image();
  EXPECT_TRUE(atlas.Sprite("UI/Good"));
  EXPECT_FALSE(atlas.Sprite("UI/Broken"));
  EXPECT_FALSE(atlas.Sprite("UI/Huge"));
  ASSERT_EQ(logLines.size(), 2u);
  EXPECT_TRUE(LogHas((dir / "Broken.png").string()));
  EXPECT_TRUE(LogHas((dir / "Huge.png").string()));
  EXPECT_TRUE(LogHas("does not fit"));
}

TEST_F(UiAtlasPictures, MorePicturesThanTheSquareHoldsGrowTheAtlasDownwards) {
  for (int i = 0; i < 24; ++i) Write("Icon/P" + std::to_string(i) + ".png", 128, uint8_t(10 + i));
  UiAtlas atlas = Atlas();
  const eng::UiAtlasImage& image = atlas.Image();
  EXPECT_GT(image.height, 1024);
  EXPECT_LE(image.height, 2048);
  ASSERT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
  for (int i = 0; i < 24; ++i) {
    const AtlasSprite* s = atlas.Sprite("UI/Icon/P" + std::to_string(i));
    ASSERT_TRUE(s) << i;
    const glm::ivec4 r = RectOf(*s, image);
    ASSERT_LE(r.y + r.w, image.height) << i;
    EXPECT_EQ(image.rgba[(size_t(r.y + 64) * size_t(image.width) + size_t(r.x + 64)) * 4], 10 + i) << i;
  }
  // The glyphs keep their places: their coordinates follow the taller picture.
  const eng::ui::AtlasGlyph& a = atlas.Glyph('A');
  EXPECT_LT(a.uv.w * float(image.height), 1024.5f);
  EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(UiAtlasPictures, AMissingFolderIsNamed) {
  fs::remove_all(dir);
  UiAtlas atlas = Atlas();
  EXPECT_TRUE(atlas.Sprite("UI/Rounded"));
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(LogHas(dir.string()));
}

}  // namespace
