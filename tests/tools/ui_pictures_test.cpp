// The interface's pictures (tools/ui_pictures.h): the committed files under the resources'
// "Atlas/Interface" are exactly what the painting code makes now (drawn pictures may sit
// beside them), and the game's atlas carries each one, pixel for pixel, under its sprite name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/render/gl_image.h"
#include "engine/ui/ui_atlas.h"
#include "tests/support/engine_fixture.h"
#include "tools/ui_pictures.h"

namespace {

namespace fs = std::filesystem;
using mf::test::EngineTest;

fs::path Committed() { return fs::path(mf::test::DefaultAssets()) / "Resources" / eng::ui::kInterfacePictureFolder; }

// The largest difference of any channel, or -1 when the sizes differ.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
  return worst;
}

class UiPictures : public EngineTest {};

TEST_F(UiPictures, CommittedPicturesAreWhatThePaintingMakesNow) {
  const std::vector<mf::tools::UiPicture> painted = mf::tools::PaintUiPictures();
  ASSERT_FALSE(painted.empty());
  std::set<std::string> names;
  for (const mf::tools::UiPicture& p : painted) {
    names.insert(p.name);
    const fs::path file = Committed() / (p.name + ".png");
    int w = 0, h = 0;
    std::vector<uint8_t> kept;
    ASSERT_TRUE(eng::DecodeImage(file, w, h, kept)) << file << " is missing: run make ui-pictures";
    ASSERT_TRUE(w == p.size && h == p.size) << file << " is " << w << "x" << h << ": run make ui-pictures";
    // One step of rounding apart at most, should another compiler fold the float maths otherwise.
    EXPECT_LE(LargestDifference(kept, p.rgba), 1) << file << " is stale: run make ui-pictures";
  }
  EXPECT_EQ(names.size(), painted.size()) << "two pictures share a name";
}

TEST_F(UiPictures, TheGameAtlasCarriesEveryPictureUnderItsName) {
  eng::ui::UiAtlas& atlas = eng::ui::UiAtlas::Get();
  const eng::UiAtlasImage& image = atlas.Image();
  for (const mf::tools::UiPicture& p : mf::tools::PaintUiPictures()) {
    const eng::ui::AtlasSprite* s = atlas.Sprite("UI/" + p.name);
    ASSERT_TRUE(s) << "no sprite UI/" << p.name;
    ASSERT_EQ(s->size, glm::vec2(p.size)) << p.name;
    const int x0 = int(s->uv.x * float(image.width) + 0.5f), y0 = int(s->uv.y * float(image.height) + 0.5f);
    std::vector<uint8_t> inAtlas;
    for (int y = 0; y < p.size; ++y) {
      const uint8_t* row = &image.rgba[(size_t(y0 + y) * size_t(image.width) + size_t(x0)) * 4];
      inAtlas.insert(inAtlas.end(), row, row + size_t(p.size) * 4);
    }
    EXPECT_LE(LargestDifference(inAtlas, p.rgba), 1) << "UI/" << p.name << " in the atlas";
  }
  EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(UiPictures, WritesEveryPictureAndNamesAFolderThatCannotBeMade) {
  const fs::path out = fs::temp_directory_path() / ("mf-ui-pictures-" + std::to_string(::getpid()));
  fs::remove_all(out);
  int written = 0;
  ASSERT_TRUE(mf::tools::WriteUiPictures(out.string(), &written)) << (logLines.empty() ? "" : logLines.back());
  EXPECT_EQ(written, int(mf::tools::PaintUiPictures().size()));
  EXPECT_TRUE(fs::exists(out / "Icon/Restart.png"));
  fs::remove_all(out);
  fs::create_directories(out);
  std::ofstream(out / "Icon") << "a file where the folder should go";
  EXPECT_FALSE(mf::tools::WriteUiPictures(out.string()));
  EXPECT_TRUE(LogHas((out / "Icon").string())) << (logLines.empty() ? "" : logLines.back());
  fs::remove_all(out);
}

}  // namespace
