// The shop's skin pictures (tools/skin_pictures.h): the committed ones are what the skins look
// like now (drawn afresh on a real OpenGL ES context and compared), every skin has one, and
// each is a cut-out: transparent around the object, which fills most of the square.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sdl_window.h"
#include "engine/render/gl_image.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_fixture.h"
#include "tools/skin_pictures.h"

namespace {

using mf::test::EngineTest;
namespace fs = std::filesystem;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
  int Alpha(int x, int y) const { return At(x, y)[3]; }
};

Picture Load(const fs::path& file) {
  Picture p;
  if (!eng::DecodeImage(file, p.w, p.h, p.rgba)) p.w = p.h = 0;
  return p;
}

// Every picture the shop asks for, by file name under the ShopItem folder.
std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  for (int n = 0; n < mf::tools::BallSkinCount(); ++n) names.push_back(mf::tools::BallPictureFile(n));
  for (int k = 0; k < mf::tools::StickSkinCount(); ++k) names.push_back(mf::tools::StickPictureFile(k));
  names.push_back(mf::tools::BallPictureFile(-1));
  names.push_back(mf::tools::StickPictureFile(-1));
  return names;
}

fs::path Committed() { return fs::path(mf::test::DefaultAssets()) / "Resources/Atlas/InGame/ShopItem"; }

// How far apart two pictures are, colours weighed by their opacity (the colour of a
// transparent pixel does not show).
struct Difference {
  double mean = 0;      // per channel, 0..255
  double offShare = 0;  // share of pixels off by more than 8 in some channel (drivers round alike)
};
Difference Compare(const Picture& a, const Picture& b) {
  Difference d;
  size_t off = 0;
  const size_t n = size_t(a.w) * size_t(a.h);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &a.rgba[i * 4];
    const uint8_t* q = &b.rgba[i * 4];
    int worst = std::abs(int(p[3]) - int(q[3]));
    d.mean += worst;
    for (int c = 0; c < 3; ++c) {
      int diff = std::abs(int(p[c]) * p[3] / 255 - int(q[c]) * q[3] / 255);
      d.mean += diff;
      worst = std::max(worst, diff);
    }
    off += worst > 8;
  }
  d.mean /= double(n) * 4.0;
  d.offShare = double(off) / double(n);
  return d;
}

// The object's extent: the smallest box holding every pixel that is more than half opaque.
struct Extent {
  int x0, y0, x1, y1;  // inclusive
};
Extent ExtentOf(const Picture& p) {
  Extent e{p.w, p.h, -1, -1};
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (p.Alpha(x, y) > 127) e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x), std::max(e.y1, y)};
  return e;
}

// Without a GL context (no driver here) the rendering tests are skipped, as the renderer's are.
class SkinPictures : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const eng::WindowSettings ws = eng::WindowSettings::Offscreen(64, 64);
    if (!window.Open(ws))
      GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << (logLines.empty() ? "" : logLines.back());
    out = fs::temp_directory_path() / ("mf-skin-pictures-" + std::to_string(::getpid()));
    fs::remove_all(out);
  }
  void TearDown() override {
    fs::remove_all(out);
    EngineTest::TearDown();
  }
  eng::Window window;
  fs::path out;
};

TEST_F(SkinPictures, CommittedPicturesMatchTheSkinsDrawnNow) {
  mf::tools::SkinPictureCounts counts;
  ASSERT_TRUE(mf::tools::WriteSkinPictures(out.string(), mf::tools::kSkinPictureSize, &counts))
      << (logLines.empty() ? "" : logLines.back());
  EXPECT_EQ(counts.balls, mf::tools::BallSkinCount());
  EXPECT_EQ(counts.sticks, mf::tools::StickSkinCount());
  for (const std::string& name : PictureNames()) {
    const fs::path committed = Committed() / (name + ".png");
    Picture fresh = Load(out / (name + ".png")), kept = Load(committed);
    ASSERT_EQ(fresh.w, mf::tools::kSkinPictureSize) << name << " was not drawn";
    ASSERT_TRUE(kept.w == fresh.w && kept.h == fresh.h)
        << committed << " is missing or of another size: run make skin-pictures";
    Difference d = Compare(fresh, kept);
    EXPECT_TRUE(d.mean < 0.5 && d.offShare < 0.002)
        << committed << " is stale (mean difference " << d.mean << ", " << d.offShare * 100
        << "% of pixels far off): run make skin-pictures";
  }
}

TEST_F(SkinPictures, AFolderThatCannotBeMadeIsNamed) {
  fs::create_directories(out);
  const fs::path file = out / "taken";
  std::FILE* f = std::fopen(file.c_str(), "w");  // a file where the folder should go
  ASSERT_TRUE(f);
  std::fclose(f);
  EXPECT_FALSE(mf::tools::WriteSkinPictures(file.string(), 32));
  EXPECT_TRUE(LogHas((file / "Balls").string())) << (logLines.empty() ? "" : logLines.back());
}

// No GL needed: the committed files, as the shop finds them by resource path.
class SkinPictureFiles : public EngineTest {};

TEST_F(SkinPictureFiles, EverySkinHasACutOutPictureThatFillsMostOfItsSquare) {
  ASSERT_GT(mf::tools::BallSkinCount(), 0);
  ASSERT_GT(mf::tools::StickSkinCount(), 0);
  for (const std::string& name : PictureNames()) {
    auto file = eng::Resources::Find("Atlas/InGame/ShopItem/" + name, ".png");
    ASSERT_TRUE(file) << "no picture for Atlas/InGame/ShopItem/" << name << ": run make skin-pictures";
    Picture p = Load(*file);
    ASSERT_GT(p.w, 0) << *file << " is not a picture";
    ASSERT_EQ(p.w, p.h) << *file;
    const int s = p.w, edge = s / 16;
    // A ring along the border is clear: nothing is cut off, and the cell's own background shows.
    for (int i = 0; i < s; ++i)
      for (int d = 0; d < edge; ++d)
        for (auto [x, y] : {std::pair{i, d}, {i, s - 1 - d}, {d, i}, {s - 1 - d, i}})
          ASSERT_EQ(p.Alpha(x, y), 0) << *file << " at " << x << "," << y;
    Extent e = ExtentOf(p);
    const int larger = std::max(e.x1 - e.x0, e.y1 - e.y0) + 1;
    EXPECT_NEAR(double(larger) / s, 0.8, 0.04) << *file;
    EXPECT_NEAR(0.5 * (e.x0 + e.x1) / s, 0.5, 0.03) << *file << " is off centre";
    EXPECT_NEAR(0.5 * (e.y0 + e.y1) / s, 0.5, 0.03) << *file << " is off centre";
    int opaque = 0;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) opaque += p.Alpha(x, y) == 255;
    EXPECT_GT(opaque, s * s / 50) << *file << " shows hardly anything";
  }
}

// The shop multiplies a locked cell's picture by its lock colour, so the lock pictures are
// near-white shapes; every other picture has colour of its own.
TEST_F(SkinPictureFiles, LockPicturesAreNearWhiteShapes) {
  for (const std::string& name : {mf::tools::BallPictureFile(-1), mf::tools::StickPictureFile(-1)}) {
    Picture p = Load(Committed() / (name + ".png"));
    ASSERT_GT(p.w, 0) << name;
    for (auto [x, y] : {std::pair{0, 0}, {p.w - 1, 0}, {0, p.h - 1}, {p.w - 1, p.h - 1}})
      EXPECT_EQ(p.Alpha(x, y), 0) << name << " corner " << x << "," << y;
    EXPECT_EQ(p.Alpha(p.w / 2, p.h / 2), 255) << name << ": the middle is not opaque";
    int darkest = 255, lightest = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (p.Alpha(x, y) == 255)
          for (int c = 0; c < 3; ++c) {
            darkest = std::min(darkest, int(p.At(x, y)[c]));
            lightest = std::max(lightest, int(p.At(x, y)[c]));
          }
    EXPECT_GE(darkest, 170) << name << " is not near white";
    EXPECT_GT(lightest - darkest, 20) << name << " has no shading";
  }
}

}  // namespace
