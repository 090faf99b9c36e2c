// The baked interface atlas: the build's bake of the game's atlas is loaded in place of
// painting it and holds the very pixels painting gives; a bake that does not match what the
// atlas is made from (a changed or added picture, a broken, foreign or missing file) is left
// alone and the atlas is painted, without a word in the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/game_font.h"
#include "engine/render/gl_image.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_atlas.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using eng::ui::UiAtlas;

class UiAtlasBaked : public mf::test::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    game = eng::Resources::AssetsDir() / "Resources" / eng::ui::kInterfacePictureFolder;
    dir = fs::temp_directory_path() / ("mf-atlas-baked-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(game, dir / "pictures", fs::copy_options::recursive);
  }
  void TearDown() override {
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  static UiAtlas Make(const fs::path& pictures, const fs::path& baked = {}) {
    return UiAtlas(eng::GameFontFile().bytes, eng::GameFontFile().source, pictures, baked);
  }
  // The first picture of the copied folder.
  fs::path APicture() const {
    for (auto& e : fs::recursive_directory_iterator(dir / "pictures"))
      if (e.path().extension() == ".png") return e.path();
    return {};
  }
  fs::path game, dir;
};

}  // namespace

TEST_F(UiAtlasBaked, TheBuildsBakeIsLoadedAndHoldsThePaintedPixels) {
  ASSERT_TRUE(fs::exists(eng::ui::BakedAtlasFile())) << eng::ui::BakedAtlasFile();
  UiAtlas baked = Make(game, eng::ui::BakedAtlasFile());
  UiAtlas painted = Make(game);
  const eng::UiAtlasImage& a = baked.Image();
  const eng::UiAtlasImage& b = painted.Image();
  EXPECT_TRUE(baked.fromBaked());
  EXPECT_FALSE(painted.fromBaked());
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  EXPECT_TRUE(a.rgba == b.rgba);
  EXPECT_GT(a.version, 0u);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(UiAtlasBaked, ABakeThatDoesNotMatchIsLeftAloneAndTheAtlasPainted) {
  const fs::path real = eng::ui::BakedAtlasFile();
  ASSERT_TRUE(fs::exists(real));
  std::ifstream in(real, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* what;
    void (*spoil)(UiAtlasBaked& t, const fs::path& file, const std::string& bytes);
  };
  const Case cases[] = {
      {"a picture changed since the bake",
       [](UiAtlasBaked& t, const fs::path& file, const std::string& bytes) {
         std::ofstream(file, std::ios::binary) << bytes;
         const fs::path picture = t.APicture();
         int w = 0, h = 0;
         ASSERT_TRUE(eng::ImageSize(picture, w, h));
         ASSERT_TRUE(eng::WritePng(picture.string(), w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 77)));
       }},
      {"a picture added since the bake",
       [](UiAtlasBaked& t, const fs::path& file, const std::string& bytes) {
         std::ofstream(file, std::ios::binary) << bytes;
         ASSERT_TRUE(eng::WritePng((t.dir / "pictures" / "Added.png").string(), 32, 32,
                                   std::vector<uint8_t>(32 * 32 * 4, 200)));
       }},
      {"a bake cut short",
       [](UiAtlasBaked&, const fs::path& file, const std::string& bytes) {
         std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
       }},
      {"a file that is no bake", [](UiAtlasBaked&, const fs::path& file,
                                    const std::string&) { std::ofstream(file, std::ios::binary) << "no atlas here"; }},
      {"no file", [](UiAtlasBaked&, const fs::path&, const std::string&) {}},
  };
  {
    // The copy, untouched, matches the bake: what spoils each case below is the change alone.
    std::ofstream(dir / "ui_atlas.bin", std::ios::binary) << bytes;
    UiAtlas same = Make(dir / "pictures", dir / "ui_atlas.bin");
    same.Image();
    EXPECT_TRUE(same.fromBaked());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "pictures");
    fs::copy(game, dir / "pictures", fs::copy_options::recursive);
    const fs::path file = dir / "ui_atlas.bin";
    fs::remove(file);
    c.spoil(*this, file, bytes);
    UiAtlas atlas = Make(dir / "pictures", file);
    UiAtlas painted = Make(dir / "pictures");
    const eng::UiAtlasImage& a = atlas.Image();
    EXPECT_FALSE(atlas.fromBaked());
    EXPECT_TRUE(a.rgba == painted.Image().rgba);
    EXPECT_TRUE(logLines.empty()) << (logLines.empty() ? "" : logLines[0]);
  }
}
