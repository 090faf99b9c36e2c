// The resource layer asked for scenes by names that are not scene files: a name of a
// hundred thousand letters (too long for the file system), names that climb out of the
// scenes folder or name another folder; and asset files that do not parse. Each answers
// absent with one short line; no file-system or JSON error escapes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_fixture.h"

namespace {

using ResourcesHostileTest = mf::test::EngineTest;

TEST_F(ResourcesHostileTest, SceneNamesThatAreNotSceneFilesAnswerAbsentWithOneLine) {
  const std::string names[] = {std::string(100000, 'a'),
                               std::string(300, 'b'),
                               "../Resources/Prefabs/Level/Level 1",
                               "/etc/passwd",
                               "Sub/InGame",
                               "..",
                               "",
                               std::string("In\0Game", 7)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.substr(0, 40));
    logLines.clear();
    EXPECT_EQ(eng::Resources::LoadScene(name), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].rfind("scene \"", 0), 0u) << logLines[0];
    EXPECT_LT(logLines[0].size(), 400u) << logLines[0].substr(0, 400);
  }
}

TEST_F(ResourcesHostileTest, TheGamesSceneStillLoads) {
  EXPECT_NE(eng::Resources::LoadScene("InGame"), nullptr);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(ResourcesHostileTest, ResourcePathsOfAnyLengthAnswerAbsent) {
  EXPECT_FALSE(eng::Resources::Find(std::string(100000, 'p'), ".json"));
  EXPECT_FALSE(eng::Resources::LoadText("../../etc/passwd"));
  EXPECT_EQ(eng::Resources::LoadTemplate(std::string(5000, '/')), nullptr);
  EXPECT_TRUE(logLines.empty());
}

// Asset files that are not JSON the game can hold (bad syntax, numbers beyond a double, text
// that is not UTF-8): absent, with one line naming the file, said once however often asked for.
TEST_F(ResourcesHostileTest, AssetFilesThatDoNotParseAreOneLineSaidOnce) {
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"number above a double", "{\"friction\": 1e309}", "number overflow"},
      {"number below a double", "{\"position\": [-1e400, 0, 0]}", "number overflow"},
      {"cut short", "{\"name\": \"Pin\", \"children\": [", "parse error"},
      {"not UTF-8", "{\"name\": \"\xff\xfe\"}", "parse error"},
      {"a name of a megabyte cut short", "{\"" + std::string(1 << 20, 'n'), "characters)"},
  };
  const std::string dir = ::testing::TempDir() + "mf-bad-json-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir + "/Resources/Prefabs");
  eng::Resources::SetAssetsDir(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir + "/Resources/Prefabs/Bad.json", std::ios::binary) << c.text;
    eng::Resources::ClearCache();
    logLines.clear();
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(eng::Resources::LoadTemplate("Prefabs/Bad"), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].rfind("Prefabs/Bad.json: not valid JSON: ", 0), 0u) << logLines[0].substr(0, 400);
    EXPECT_NE(logLines[0].find(c.says), std::string::npos) << logLines[0].substr(0, 400);
    EXPECT_LT(logLines[0].size(), 500u);
  }
  std::filesystem::remove_all(dir);
}

// A material file that parses but is no object of fields is refused in one line.
TEST_F(ResourcesHostileTest, MaterialThatIsNotAnObjectIsOneLine) {
  const std::string dir = ::testing::TempDir() + "mf-bad-material-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir + "/Resources/Model");
  eng::Resources::SetAssetsDir(dir);
  for (const char* text : {"[1, 2]", "7", "\"lit\""}) {
    SCOPED_TRACE(text);
    std::ofstream(dir + "/Resources/Model/mOdd.material.json") << text;
    eng::Resources::ClearCache();
    logLines.clear();
    EXPECT_EQ(eng::Material::Load("Model/mOdd"), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Model/mOdd.material.json: /: expected an object"), std::string::npos) << logLines[0];
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
