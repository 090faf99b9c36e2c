// The real binary's command line: bad flags are one line and exit 2; a headless run exits 0.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/level_data.h"
#include "tests/support/shell.h"

namespace {

struct Result {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// `args` go to the binary; with `prefixBinary` false they are the whole command line.
Result RunBinary(const std::string& args, bool prefixBinary = true) {
  const mf::test::CommandResult run = mf::test::RunCommand((prefixBinary ? std::string(MF_BINARY) + " " : std::string()) + args);
  Result r;
  r.status = run.status;
  r.output = run.output;
  return r;
}

int Lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

struct BadFlag {
  const char* args;
  const char* mentions;
};

// Test names and failure messages show the arguments, never the case's bytes.
void PrintTo(const BadFlag& c, std::ostream* os) { *os << '"' << c.args << '"'; }

class BadFlagTest : public ::testing::TestWithParam<BadFlag> {};

TEST_P(BadFlagTest, PrintsOneLineAndExitsTwo) {
  Result r = RunBinary(GetParam().args);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find(GetParam().mentions), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BadFlagTest,
    ::testing::Values(BadFlag{"--headless --frames ten", "--frames"},
                      BadFlag{"--headless --frames", "--frames needs a value"}, BadFlag{"--seed -3", "--seed"},
                      BadFlag{"--level 0", "--level"}, BadFlag{"--bogus", "unknown flag '--bogus'"},
                      BadFlag{"autoplay --level 2 --pulls 1,x", "--pulls"}, BadFlag{"--window 12", "--window"},
                      BadFlag{"fly", "unknown command"}, BadFlag{"autoplay --level 1 --then next,jump", "--then"},
                      BadFlag{"autoplay --level 1 --then shop:ball:x", "--then"},
                      BadFlag{"autoplay --level 1 --then shop:pin:1", "--then"},
                      BadFlag{"autoplay --level 1 --then shop:stick:", "--then"},

                      BadFlag{"autoplay --level 3 --pulls 1 --pull-gap -1", "--pull-gap"},
                      BadFlag{"autoplay --level 3 --pulls 1 --pull-gap soon", "--pull-gap"},
                      BadFlag{"check-levels --seeds 0", "--seeds"}, BadFlag{"check-levels --jobs many", "--jobs"},
                      BadFlag{"--headless --until never", "--until"}, BadFlag{"--signal", "--signal"},
                      BadFlag{"--signal ''", "--signal needs a file name"},
                      BadFlag{"skin-pictures --out pics --size 8", "--size"},
                      BadFlag{"skin-pictures --out pics --size big", "--size"},
                      BadFlag{"skin-pictures --size 64", "--out DIR is needed"},
                      BadFlag{"ui-pictures", "--out DIR is needed"},
                      BadFlag{"--headless --show-ad rewarded --ad-time nan", "--ad-time"},
                      BadFlag{"--headless --show-ad rewarded --ad-time -nan", "--ad-time"},
                      BadFlag{"--headless --show-ad rewarded --ad-time inf", "--ad-time"},
                      // A line break in a value is shown escaped, never as a second line.
                      BadFlag{"--headless --ads \"$(printf 'x\\nerror: forged')\"", "got 'x\\nerror: forged'"},
                      BadFlag{"--headless --until \"$(printf 'x\\nerror: forged')\"", "got 'x\\nerror: forged'"},
                      BadFlag{"--headless --show-ad \"$(printf 'x\\nerror: forged')\"", "got 'x\\nerror: forged'"},
                      BadFlag{"--headless --show-ad rewarded --ad-time \"$(printf '1\\nerror: forged')\"",
                              "got '1\\nerror: forged'"}));

TEST(CommandLineTest, HelpListsTheFlags) {
  Result r = RunBinary("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* flag : {"--headless", "--frames", "--seed", "--data-dir", "autoplay", "events", "screenshot",
                           "check-levels", "--pull-gap", "--seeds", "--jobs"})
    EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(CommandLineTest, HelpListsTheAutoplayActions) {
  Result r = RunBinary("--help");
  for (const char* action :
       {"--then", "next", "double", "retry", "restart", "hint", "skip", "settings", "sound", "gift", "decline",
        "shop:ball:N"})
    EXPECT_NE(r.output.find(action), std::string::npos) << action;
}

TEST(CommandLineTest, AutoplayPlaysOnThroughTheScreensAndEndsWithTheStoredLevelAndGold) {
  Result r = RunBinary("autoplay --level 1 --pulls 1 --then next");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find(": Clear after "), std::string::npos) << r.output;
  const std::string levelOneCoins = std::to_string(mf::test::ClearCoinOf(1));
  EXPECT_NE(r.output.find("; next: level 2, gold " + levelOneCoins + ", gifts 0, ball 0, stick 0\n"), std::string::npos)
      << r.output;

  // After a failure the retried level offers the skip; its video is closed by its own button.
  r = RunBinary("autoplay --level 3 --pulls 1,2 --then retry,skip");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("; retry,skip: level 4, gold 0,"), std::string::npos) << r.output;

  // A button that never comes (no fail screen after a clear): one line, exit 1.
  r = RunBinary("autoplay --level 1 --pulls 1 --then retry");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("\"retry\" button never became pressable"), std::string::npos) << r.output;

  // The default stick is always there to choose; a skin not won yet is refused in one line.
  r = RunBinary("autoplay --level 1 --pulls 1 --then next,shop:stick:0");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("; next,shop:stick:0: level 2, gold " + levelOneCoins + ", gifts 0, ball 0, stick 0\n"),
            std::string::npos)
      << r.output;
  r = RunBinary("autoplay --level 1 --pulls 1 --then next,shop:ball:2");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("the Ball skin 2 is locked"), std::string::npos) << r.output;
}

int StoredInt(const std::string& dir, const std::string& key) {
  sqlite3* db = nullptr;
  int v = -1;
  if (sqlite3_open_v2((dir + "/player.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return v;
}

TEST(CommandLineTest, ARestartBetweenAClearAndItsScreenKeepsTheClear) {
  const int coins = mf::test::ClearCoinOf(3);
  ASSERT_GT(coins, 0);
  const auto dir = std::filesystem::temp_directory_path() / "mf-cli-clear-kept";
  std::filesystem::remove_all(dir);
  Result r = RunBinary("autoplay --level 3 --pulls 2,1 --then restart --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("; restart: level 4, gold " + std::to_string(coins) +
                          ", gifts 0, ball 0, stick 0 (the clear of level 3 is kept; its screen was not left)\n"),
            std::string::npos)
      << r.output;
  // The next start pays it, once.
  for (int start = 1; start <= 2; ++start) {
    r = RunBinary("--headless --frames 120 --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(StoredInt(dir.string(), "usr_level"), 4) << "start " << start;
    EXPECT_EQ(StoredInt(dir.string(), "usr_gold"), coins) << "start " << start;
    EXPECT_EQ(StoredInt(dir.string(), "usr_clearLevel"), -1) << "start " << start;
  }
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, HeadlessRunFromAFreshStoreExitsCleanly) {
  auto dir = std::filesystem::temp_directory_path() / "mf-cli-headless";
  std::filesystem::remove_all(dir);
  Result r = RunBinary("--headless --frames 600 --seed 3 --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  // A normal run says nothing that looks like an error or a warning.
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.find("error"), std::string::npos) << line;
    EXPECT_EQ(line.find("warning"), std::string::npos) << line;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "player.db"));
  std::filesystem::remove_all(dir);
}

// Tools without --data-dir play in a scratch folder under the temp folder and remove it.
TEST(CommandLineTest, ToolsLeaveNothingInTheTempFolder) {
  // Names of this run's own: another run of the suite on the machine has folders of its own.
  const std::string run = std::to_string(getpid());
  auto tmp = std::filesystem::temp_directory_path() / ("mf-cli-tool-tmp-" + run);
  std::filesystem::remove_all(tmp);
  std::filesystem::create_directories(tmp);
  auto out = tmp.parent_path() / ("mf-cli-tool-shot-" + run + ".png");
  auto pictures = tmp.parent_path() / ("mf-cli-tool-pictures-" + run);
  for (const std::string& args : std::vector<std::string>{"autoplay --level 1 --pulls 1",
                                                          "screenshot --level 1 --frames 2 --out " + out.string(),
                                                          "skin-pictures --size 32 --out " + pictures.string(),
                                                          "ui-pictures --out " + (pictures / "Interface").string()}) {
    Result r = RunBinary("TMPDIR=" + tmp.string() + " " + std::string(MF_BINARY) + " " + args, false);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << args << " left " << std::filesystem::directory_iterator(tmp)->path();
  }
  std::filesystem::remove(out);
  std::filesystem::remove_all(pictures);
  std::filesystem::remove_all(tmp);
}

std::vector<std::string> ErrorLines(const std::string& output) {
  std::vector<std::string> errors;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("error: ", 0) == 0) errors.push_back(line);
  return errors;
}

// Pictures that do not fit on the disk are never reported as written: the run fails in one
// line naming the file, and the pictures that were there stay as they were. A file-size limit
// (with its signal ignored, so writes fail as on a full disk) and /dev/full stand in for a
// full disk.
TEST(CommandLineTest, PicturesThatDoNotFitOnTheDiskFailTheRunAndKeepTheOldOnes) {
  Result r = RunBinary("screenshot --level 1 --frames 2 --out /dev/full");
  EXPECT_EQ(r.status, 1) << r.output;
  std::vector<std::string> errors = ErrorLines(r.output);
  ASSERT_EQ(errors.size(), 1u) << r.output;
  EXPECT_EQ(errors[0].rfind("error: /dev/full: cannot write the PNG file: ", 0), 0u) << errors[0];
  EXPECT_EQ(r.output.find("written"), std::string::npos) << r.output;

  const auto dir = std::filesystem::temp_directory_path() / ("mf-cli-full-disk-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Balls");
  const auto old = dir / "Balls" / "Ball-0.png";
  std::ofstream(old) << "the committed picture";
  r = RunBinary("sh -c \"trap '' XFSZ; ulimit -f 2; exec " + std::string(MF_BINARY) +
                    " skin-pictures --size 128 --out " + dir.string() + "\"",
                false);
  EXPECT_EQ(r.status, 1) << r.output;
  errors = ErrorLines(r.output);
  ASSERT_EQ(errors.size(), 1u) << r.output;
  EXPECT_NE(errors[0].find(old.string() + ": cannot write the PNG file: "), std::string::npos) << errors[0];
  EXPECT_EQ(r.output.find("written"), std::string::npos) << r.output;
  std::ifstream in(old);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "the committed picture");
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    EXPECT_TRUE(e.is_directory() || e.path() == old) << "left behind: " << e.path();
  std::filesystem::remove_all(dir);
}

// A screenshot of the level in play presses its --then buttons too (the shop, the settings):
// one that never comes fails the run instead of being left out of the picture.
TEST(CommandLineTest, AScreenshotWithoutPullsPressesItsThenButtons) {
  auto out = std::filesystem::temp_directory_path() / "mf-cli-then-shot.png";
  Result r = RunBinary("screenshot --level 2 --frames 10 --then shop:stick --out " + out.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(out));
  std::filesystem::remove(out);
  r = RunBinary("screenshot --level 2 --frames 10 --then retry --out " + out.string());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("\"retry\" button never became pressable"), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The game opens on the start-up screen and goes on into level 1 by itself: the event log of
// a fresh store holds the first level's start, reported once the attribution service was up.
TEST(CommandLineTest, HeadlessGameGoesFromTheStartUpScreenIntoLevelOne) {
  auto dir = std::filesystem::temp_directory_path() / "mf-cli-startup";
  std::filesystem::remove_all(dir);
  Result r = RunBinary("--headless --until level-playable --frames 600 --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  Result events = RunBinary("events --data-dir " + dir.string());
  EXPECT_EQ(events.status, 0) << events.output;
  EXPECT_NE(events.output.find("attribution LevelStart {\"start_level_\":\"1\"}"), std::string::npos) << events.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
