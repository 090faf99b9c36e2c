// The resource layer asked for scenes by names that are not scene files: a name of a
// hundred thousand letters (too long for the file system), names that climb out of the
// scenes folder or name another folder. Each answers absent with one short line; no
// file-system error escapes.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
