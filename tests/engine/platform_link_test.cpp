// Links leaving the game: a store link becomes the store's web page on a computer, only web
// and store links reach the system's opener, and the opener gets the link as its one
// argument, with no shell between (a link full of shell syntax arrives unchanged).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "tests/support/store_fixture.h"

namespace eng {
namespace {

TEST(PlatformLinks, AStoreLinkOpensTheWebPageOnAComputerAndTheStoreAppOnAPhone) {
  const std::string store = "market://details?id=com.marblefall.game";
  EXPECT_EQ(Platform::LinkForThisDevice(store), "https://play.google.com/store/apps/details?id=com.marblefall.game");
  Platform::SetIdForTesting(Platform::Id::Android);
  EXPECT_EQ(Platform::LinkForThisDevice(store), store);
  Platform::ResetIdForTesting();
  EXPECT_EQ(Platform::LinkForThisDevice("https://example.com/a"), "https://example.com/a");
}

TEST(PlatformLinks, OnlyWebAndStoreLinksWithoutSpacesOrControlCharactersAreOpenable) {
  struct Case {
    const char* link;
    bool openable;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=a.b", true},
      {"market://details?id=a.b", true},
      {"http://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://a.b/ x", false},
      {"https://a.b/\nx", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Platform::IsOpenableLink(c.link), c.openable) << c.link;
  EXPECT_FALSE(Platform::IsOpenableLink("https://" + std::string(3000, 'a')));
}

class SystemOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = mf::test::MakeTempDir("opener");
    ASSERT_FALSE(dir_.empty());
    // A stand-in for xdg-open that writes down each argument on a line of its own.
    const std::string script = dir_ + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir_
                          << "/args.tmp\"\nmv \"" << dir_ << "/args.tmp\" \"" << dir_ << "/args\"\n";
    ::chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
    Platform::UseSystemLinkOpener(true);
  }
  void TearDown() override {
    Platform::UseSystemLinkOpener(false);
    ::setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // What the opener was given, once it has run (it is started in the background).
  std::string Args() {
    const std::string file = dir_ + "/args";
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string dir_, oldPath_;
};

TEST_F(SystemOpener, GetsTheLinkAsItsOneArgumentWithNoShellBetween) {
  const std::string link = "https://example.com/?q=$(touch${IFS}pwned);id&x=`id`|cat";
  Platform::OpenLink(link);
  EXPECT_EQ(Args(), link + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SystemOpener, IsNotStartedForALinkThatIsNeitherWebNorStore) {
  std::vector<std::string> lines;
  log::SetSink([&](log::Level, const std::string& line) { lines.push_back(line); });
  Platform::OpenLink("file:///etc/passwd");
  log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("not opening \"file:///etc/passwd\""), std::string::npos) << lines[0];
  Platform::OpenLink("https://example.com/");  // the next link does reach it
  EXPECT_EQ(Args(), "https://example.com/\n");
}

}  // namespace
}  // namespace eng
