// The real binary with its font file spoiled in a private copy of the assets: cut short,
// or its glyph table moved past the end. The game says so in one line naming the file and
// draws its text with the built-in font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"
#include "tests/support/store_fixture.h"
#include "tests/support/tiny_font.h"

namespace {

namespace fs = std::filesystem;
using mf::test::TinyFont;

class HostileFontFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = mf::test::MakeTempDir("hostile-font");
    ASSERT_FALSE(dir.empty());
    assets = fs::path(dir) / "assets";
    fs::copy(fs::path(MF_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    font = assets / "Resources/Fonts/DejaVuSans-Bold.ttf";
    std::ifstream in(font, std::ios::binary);
    shipped.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(shipped.size(), 100000u);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void WriteFont(const std::vector<uint8_t>& bytes) {
    std::ofstream(font, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A picture of level 1 drawn off-screen: its pins' 3D labels (the label atlas) and its HUD
  // (the interface atlas) both draw text with the font.
  void ExpectOneLineAndDrawOn() {
    const std::string shot = dir + "/shot.png";
    const mf::test::CommandResult run =
        mf::test::RunCommand("MARBLEFALL_ASSETS='" + assets.string() + "' TMPDIR='" + dir + "' " +
                             std::string(MF_BINARY) + " screenshot --level 1 --frames 2 --out '" + shot + "'");
    EXPECT_FALSE(run.signalled) << run.output.substr(0, 2000);
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
    std::vector<std::string> errors;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u) << run.output.substr(0, 2000);
    EXPECT_NE(errors[0].find(font.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("built-in font"), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 400u) << errors[0];
    EXPECT_TRUE(fs::exists(shot));
  }
  std::string dir;
  fs::path assets, font;
  std::vector<uint8_t> shipped;
};

TEST_F(HostileFontFileTest, ACutFontFileGivesOneLine) {
  WriteFont({shipped.begin(), shipped.begin() + 40000});
  ExpectOneLineAndDrawOn();
}

TEST_F(HostileFontFileTest, AGlyphTablePastTheEndGivesOneLine) {
  std::vector<uint8_t> f = shipped;
  TinyFont::PutU32(f, TinyFont::Record(f, "glyf") + 8, uint32_t(f.size() - 16));
  WriteFont(f);
  ExpectOneLineAndDrawOn();
}

}  // namespace
