// The real binary against hostile flags and hostile asset files: each gives one readable
// error line and a non-zero exit, never a signal and never a line the size of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/shell.h"
#include "tests/support/store_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
  bool signalled = false;
  int status = -1;
  std::vector<std::string> errors;  // "error: " lines, less the end-of-level screens not built yet
  std::vector<std::string> warnings;
  std::string output;
};

Outcome RunBinary(const std::string& env, const std::string& args) {
  Outcome r;
  const mf::test::CommandResult run = mf::test::RunCommand(env + " " + std::string(MF_BINARY) + " " + args);
  r.signalled = run.signalled;
  r.status = run.status;
  r.output = run.output;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    bool screenNotBuilt = line.find("\"Prefabs/UI/Level ") != std::string::npos;
    if (line.rfind("error: ", 0) == 0 && !screenNotBuilt) r.errors.push_back(line);
    if (line.rfind("warning: ", 0) == 0) r.warnings.push_back(line);
  }
  return r;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A private copy of the game's assets that a test may spoil.
class HostileAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = mf::test::MakeTempDir("hostile");
    ASSERT_FALSE(dir.empty());
    assets = fs::path(dir) / "assets";
    fs::copy(fs::path(MF_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
  }
  void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  // One more object in the in-game scene, given as text (a deeply nested object is never
  // held as a JSON value here, whose copy and print would recurse as deep as it nests).
  void AddSceneObject(const std::string& objectText) {
    fs::path scene = assets / "Scenes" / "InGame.json";
    std::string text = Read(scene).dump();
    ASSERT_EQ(text.substr(text.size() - 2), "]}");
    Write(scene, text.substr(0, text.size() - 2) + "," + objectText + "]}");
  }
  // The in-game scene entered directly, as the start-up screen lets it in once its bar is full.
  Outcome Play(const std::string& extra = "") {
    return RunBinary("MARBLEFALL_ASSETS=" + Quoted(assets.string()),
                     "--headless --frames 30 --scene InGame --data-dir " + Quoted(dir + "/data") + " " + extra);
  }
  std::string dir;
  fs::path assets;
};

void ExpectOneShortLine(const Outcome& r, const std::string& mentions) {
  EXPECT_FALSE(r.signalled) << r.output.substr(0, 2000);
  ASSERT_EQ(r.errors.size(), 1u) << r.output.substr(0, 2000);
  EXPECT_NE(r.errors[0].find(mentions), std::string::npos) << r.errors[0];
  EXPECT_LT(r.errors[0].size(), 400u) << r.errors[0].substr(0, 400);
}

TEST_F(HostileAssetsTest, OverrideNamingTheRootTwiceIsRefused) {
  // ":Level" and "Level" both name the instance root's Level; both carry list entries whose
  // node references wait for the tree to be complete.
  json bowls = json::array({{{"tmBowl", "Markers/Bowl 1"}, {"missionCnt", 3}}});
  json more = json::array({{{"tmBowl", "Markers/Bowl 1"}, {"missionCnt", 3}},
                           {{"tmBowl", "Markers/Bowl 1"}, {"missionCnt", 4}},
                           {{"tmBowl", "Markers/Bowl 1"}, {"missionCnt", 5}}});
  AddSceneObject(json{{"template", "Prefabs/Level/Level 2"},
                      {"override", {{":Level", {{"Bowls", bowls}}}, {"Level", {{"Bowls", more}}}}}}
                     .dump());
  Outcome r = Play();
  EXPECT_EQ(r.status, 1);
  ExpectOneShortLine(r, "overrides the same Level");
}

// The same broken scene reached the normal way, through the start-up screen's background
// load: one line, and the run fails instead of playing on in a half-built scene.
TEST_F(HostileAssetsTest, ABrokenInGameSceneLoadedByTheStartUpScreenFailsTheRun) {
  AddSceneObject(json{{"components", json::array({{{"type", "NoSuchComponent"}}})}}.dump());
  Outcome r = RunBinary("MARBLEFALL_ASSETS=" + Quoted(assets.string()),
                        "--headless --frames 600 --data-dir " + Quoted(dir + "/data"));
  EXPECT_EQ(r.status, 1);
  ExpectOneShortLine(r, "NoSuchComponent");
}

TEST_F(HostileAssetsTest, PlainChildrenNestedTwentyThousandDeepAreRefused) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "{\"children\":[";
  deep += "{}";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  AddSceneObject(deep);
  Outcome r = Play();
  EXPECT_EQ(r.status, 1);
  ExpectOneShortLine(r, "nest deeper than");
}

TEST_F(HostileAssetsTest, ComponentNameOfAHundredThousandLettersIsCut) {
  AddSceneObject(json{{"components", json::array({{{"type", std::string(100000, 'Q')}}})}}.dump());
  Outcome r = Play();
  EXPECT_EQ(r.status, 1);
  ExpectOneShortLine(r, "unknown component");
}

TEST_F(HostileAssetsTest, GiftTableHeaderOfAHundredThousandRepeatedFields) {
  std::string header;
  for (int i = 0; i < 100000; ++i)
    header += (i ? "," : "") + std::string(i % 2 ? "type" : "f") + std::to_string(i % 5000);
  Write(assets / "Resources" / "Data" / "Gift.csv", header + "\n0,Ball,1,2\n");
  Outcome r = Play();
  EXPECT_FALSE(r.signalled);
  EXPECT_EQ(r.status, 0);  // the game plays on: the table just has no usable rows
  ASSERT_FALSE(r.errors.empty()) << r.output.substr(0, 2000);
  EXPECT_NE(r.errors[0].find("header repeats the field"), std::string::npos) << r.errors[0].substr(0, 400);
  EXPECT_NE(r.errors[0].find("more"), std::string::npos) << r.errors[0].substr(0, 400);
  for (const std::string& e : r.errors) EXPECT_LT(e.size(), 400u) << e.substr(0, 400);
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream os;
  os << in.rdbuf();
  return os.str();
}

// Asset files spoiled in ways that once aborted the run, kept it building for minutes or were
// echoed whole: each is said in one short line naming the file, once.
struct SpoiledAssets {
  const char* name;
  std::function<void(const fs::path& assets)> spoil;
  std::string sceneObject;  // one more object in the in-game scene, "" for none
  std::string mentions;
  int status;
  bool warning = false;  // said as a warning rather than an error
};

// Test names and failure messages show the case's name, never its bytes.
void PrintTo(const SpoiledAssets& c, std::ostream* os) { *os << c.name; }

class HostileAssetFilesTest : public HostileAssetsTest, public ::testing::WithParamInterface<SpoiledAssets> {};

TEST_P(HostileAssetFilesTest, AreOneShortLineNamingTheFile) {
  const SpoiledAssets& c = GetParam();
  if (c.spoil) c.spoil(assets);
  if (!c.sceneObject.empty()) AddSceneObject(c.sceneObject);
  Outcome r = Play();
  EXPECT_FALSE(r.signalled) << r.output.substr(0, 2000);
  EXPECT_EQ(r.status, c.status) << r.output.substr(0, 2000);
  const std::vector<std::string>& said = c.warning ? r.warnings : r.errors;
  ASSERT_EQ(said.size(), 1u) << r.output.substr(0, 2000);
  EXPECT_NE(said[0].find(c.mentions), std::string::npos) << said[0].substr(0, 400);
  if (c.warning) {
    EXPECT_TRUE(r.errors.empty()) << r.errors[0].substr(0, 400);
  }
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
}

void ReplaceFirst(const fs::path& file, const std::string& what, const std::string& with) {
  std::string text = ReadText(file);
  const size_t at = text.find(what);
  ASSERT_NE(at, std::string::npos) << what << " is not in " << file;
  std::ofstream(file, std::ios::binary) << text.replace(at, what.size(), with);
}

fs::path LevelOne(const fs::path& assets) { return assets / "Resources/Prefabs/Level/Level 1.json"; }

void NumberBeyondADouble(const fs::path& assets) {
  ReplaceFirst(LevelOne(assets), "\"friction\": 0.3", "\"friction\": 1e309");
}

void DeploymentSettingsCutShort(const fs::path& assets) {
  std::ofstream(assets / "Resources/Settings/deploy.json") << "{\"adsAppKey\": ";
}

void GiftTypeOfFiveMegabytes(const fs::path& assets) {
  ReplaceFirst(assets / "Resources/Data/Gift.csv", "0,Ball,", "0," + std::string(5 << 20, 'B') + ",");
}

// Templates F0 to F6, each of six instances of the next, and F6 of six balls: 279,936 balls
// with their physics bodies.
void FanOutTemplates(const fs::path& assets) {
  const fs::path folder = assets / "Resources/Prefabs/Fan";
  fs::create_directories(folder);
  for (int k = 0; k < 7; ++k) {
    const std::string next = k < 6 ? "Prefabs/Fan/F" + std::to_string(k + 1) : "Prefabs/Balls/Ball 0";
    json node = {{"name", "F" + std::to_string(k)}, {"children", json::array()}};
    for (int i = 0; i < 6; ++i) node["children"].push_back({{"template", next}});
    std::ofstream(folder / ("F" + std::to_string(k) + ".json")) << node.dump();
  }
}

void TenThousandBowls(const fs::path& assets) {
  json level = json::parse(ReadText(LevelOne(assets)));
  json& bowls = level["components"][0]["Bowls"];
  ASSERT_TRUE(bowls.is_array());
  const json first = bowls[0];
  while (bowls.size() < 10000) bowls.push_back(first);
  std::ofstream(LevelOne(assets)) << level.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileAssetFilesTest,
    ::testing::Values(
        SpoiledAssets{"number_beyond_a_double", NumberBeyondADouble, "",
                      "Prefabs/Level/Level 1.json: not valid JSON: [json.exception.out_of_range.406] number overflow",
                      0},
        SpoiledAssets{"deployment_settings_cut_short", DeploymentSettingsCutShort, "",
                      "Settings/deploy.json: not valid JSON", 0},
        SpoiledAssets{"six_fold_templates_seven_deep", FanOutTemplates, json{{"template", "Prefabs/Fan/F0"}}.dump(),
                      "Scenes/InGame.json: /objects: would make more than 20000 objects", 1},
        SpoiledAssets{"ten_thousand_bowls", TenThousandBowls, "",
                      "Prefabs/Level/Level 1.json: /components/0/Bowls: 10000 entries, more than the 1000", 0},
        SpoiledAssets{"material_name_of_two_megabytes", nullptr,
                      json{{"components", json::array({{{"type", "MeshRenderer"},
                                                        {"mesh", "Box"},
                                                        {"material", std::string(2 << 20, 'm') + "\nerror: forged"}}})}}
                          .dump(),
                      "... (" + std::to_string((2 << 20) + 14) + " characters)\" not found", 0, true},
        SpoiledAssets{"gift_table_field_of_five_megabytes", GiftTypeOfFiveMegabytes, "",
                      "Data/Gift line 2: field \"type\" holds \"BBB", 0}),
    [](const ::testing::TestParamInfo<SpoiledAssets>& i) { return std::string(i.param.name); });

struct BadScene {
  const char* name;
  std::string scene;
};

class HostileSceneFlagTest : public ::testing::TestWithParam<BadScene> {};

// --scene names a file of the scenes folder; anything else is refused as a bad flag.
TEST_P(HostileSceneFlagTest, IsOneShortLineAndExitTwo) {
  Outcome r = RunBinary("", "--headless --frames 1 --scene " + Quoted(GetParam().scene));
  EXPECT_FALSE(r.signalled);
  EXPECT_EQ(r.status, 2) << r.output.substr(0, 400);
  ASSERT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output.substr(0, 400);
  EXPECT_NE(r.output.find("--scene"), std::string::npos);
  EXPECT_LT(r.output.size(), 300u) << r.output.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Scenes, HostileSceneFlagTest,
                         ::testing::Values(BadScene{"very_long", std::string(100000, 'a')},
                                           BadScene{"climbs_out", "../Resources/Prefabs/Level/Level 1"},
                                           BadScene{"absolute", "/etc/passwd"}, BadScene{"empty", ""},
                                           BadScene{"sub_folder", "Sub/InGame"}),
                         [](const ::testing::TestParamInfo<BadScene>& i) { return std::string(i.param.name); });

TEST(HostileFlagTest, SceneThatIsNotThereIsOneLineAndExitOne) {
  Outcome r = RunBinary("", "--headless --frames 1 --scene Nowhere");
  EXPECT_FALSE(r.signalled);
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.errors.size(), 1u) << r.output;
  EXPECT_NE(r.errors[0].find("Nowhere"), std::string::npos);
}

TEST(HostileFlagTest, EchoedArgumentsAreCutToAReadableLength) {
  const std::string huge(100000, '7');
  for (const std::string& args : {"--frames x" + huge, "--" + huge, "--window " + huge, "fly" + huge, "--ads " + huge,
                                  "--until " + huge, "--show-ad " + huge, "--show-ad rewarded --ad-time " + huge}) {
    Outcome r = RunBinary("", args);
    EXPECT_EQ(r.status, 2) << args.substr(0, 20);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args.substr(0, 20);
    EXPECT_LT(r.output.size(), 300u) << r.output.substr(0, 400);
    EXPECT_NE(r.output.find(" characters)"), std::string::npos) << r.output.substr(0, 400);
  }
}

TEST(HostileFlagTest, TemporaryFolderThatIsAFileFallsBackToTmp) {
  // TMPDIR naming a file: the tools' scratch store goes to /tmp instead of aborting.
  Outcome r = RunBinary("TMPDIR=/etc/passwd", "autoplay --level 1 --pulls 1");
  EXPECT_FALSE(r.signalled) << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("level 1 template 1: "), std::string::npos) << r.output;
  EXPECT_TRUE(r.errors.empty()) << r.output;
}

}  // namespace
