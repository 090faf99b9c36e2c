// Level templates written to break the builder or the level's sums: each gives one error
// line naming file and path (or plays on with sums held in range), never a crash.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/template.h"
#include "game/level.h"
#include "tests/game/in_game_fixture.h"

namespace mf {
namespace {

using nlohmann::json;
using HostileLevelTest = test::InGameTest;

json Bowls(std::initializer_list<int> targets) {
  json list = json::array();
  for (int t : targets) list.push_back({{"tmBowl", "Markers/Bowl 1"}, {"missionCnt", t}});
  return list;
}

TEST_F(HostileLevelTest, OverrideNamingTheSameComponentTwiceIsOneError) {
  // The second key reads the same list again while the first one's references still wait.
  json node = {{"template", "Prefabs/Level/Level 1"},
               {"override", {{":Level", {{"Bowls", Bowls({1})}}}, {"Level", {{"Bowls", Bowls({1, 2, 3, 4, 5})}}}}}};
  EXPECT_EQ(eng::Templates::InstantiateJson(node, "Twice.json"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Twice.json: /override/Level: overrides the same Level"), std::string::npos) << errors[0];
  Frames(2);  // what was built is gone without touching freed memory
}

TEST_F(HostileLevelTest, PlainChildrenNestTooDeepIsOneError) {
  json node = json::object();
  for (int i = 0; i < 5000; ++i) {  // built by moves: a copy would recurse as deep as it nests
    json parent = json::object();
    parent["children"] = json::array();
    parent["children"].push_back(std::move(node));
    node = std::move(parent);
  }
  EXPECT_EQ(eng::Templates::InstantiateJson(node, "Deep.json"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Deep.json: "), std::string::npos);
  EXPECT_NE(errors[0].find("nodes nest deeper than"), std::string::npos) << errors[0].substr(0, 300);
  Frames(1);
}

// Files that would make more objects than any level holds are refused before the first one exists.
TEST_F(HostileLevelTest, TemplatesThatMakeTooManyObjectsBuildNothing) {
  json wide = {{"children", json::array()}};
  for (int i = 0; i < 20000; ++i) wide["children"].push_back(json::object());
  json bowls = {{"template", "Prefabs/Level/Level 1"}, {"override", {{"Level", {{"Bowls", json::array()}}}}}};
  for (int i = 0; i < 1001; ++i) bowls["override"]["Level"]["Bowls"].push_back(Bowls({3})[0]);
  struct Case {
    const char* file;
    json node;
    const char* says;
  };
  const Case cases[] = {
      {"Wide.json", wide, "Wide.json: /: would make more than 20000 objects; nothing was built"},
      {"Bottles.json", bowls, "Bottles.json: /override/Level/Bowls: 1001 entries, more than the 1000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    errors.clear();
    const size_t before = eng::Engine::Get().objectCount();
    EXPECT_EQ(eng::Templates::InstantiateJson(c.node, c.file), nullptr);
    Frames(1);
    EXPECT_EQ(eng::Engine::Get().objectCount(), before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
  }
  // Just inside the limit the same file builds.
  wide["children"].erase(wide["children"].begin());
  EXPECT_NE(eng::Templates::InstantiateJson(wide, "Wide.json"), nullptr) << eng::Templates::LastError();
}

TEST_F(HostileLevelTest, TemplatesAsDeepAsTheGamesOwnStillBuild) {
  json node = {{"name", "Leaf"}};
  for (int i = 0; i < 60; ++i) node = json{{"name", "N" + std::to_string(i)}, {"children", json::array({node})}};
  EXPECT_NE(eng::Templates::InstantiateJson(node, "Sixty.json"), nullptr) << eng::Templates::LastError();
  EXPECT_TRUE(errors.empty());
}

TEST_F(HostileLevelTest, BowlTargetsAtTheIntegerLimitKeepTheCoinSumInRange) {
  json node = {{"template", "Prefabs/Level/Level 1"},
               {"override", {{"Level", {{"Bowls", Bowls({INT_MAX, INT_MAX, 5})}}}}}};
  eng::GameObject* go = eng::Templates::InstantiateJson(node, "Rich.json");
  ASSERT_NE(go, nullptr) << eng::Templates::LastError();
  Frames(1);
  Level* level = go->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->bowlList.size(), 3u);
  EXPECT_EQ(level->clearCoin, INT_MAX);
}

}  // namespace
}  // namespace mf
