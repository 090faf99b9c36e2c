// Bad values in the templates of the spring pads, breakable walls, belts and locked pins:
// each is one error line naming the file and the field, and nothing is built.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/template.h"
#include "tests/game/in_game_fixture.h"

namespace mf::test {
namespace {

using nlohmann::json;
using PieceTemplateTest = InGameTest;

// Makes a node that instances the template at `path` and lays `override` over it. A wrong value
// therefore shows up under /override/<component>/<field>, the path the expected messages spell
// out.
json Piece(const char* path, json override) { return {{"template", path}, {"override", std::move(override)}}; }

// A level root whose pin 2 is locked with `key` as its key's path.
json LockLevel(json key) {
  json pin1 = {{"name", "Pin 1"}, {"children", {{{"template", "Prefabs/Pieces/Pin"}, {"name", "Pin"}}}}};
  json pin2 = {{"name", "Pin 2"},
               {"children", {Piece("Prefabs/Pieces/Locked Pin", {{"PinLock", {{"keyPin", key}}}})}}};
  // Piece() sets no name, so the node is named here. That makes its path from the level root
  // "Pins/Pin 2/Pin", the one the own-key case passes.
  pin2["children"][0]["name"] = "Pin";
  // The nesting fixes the error path: /children/0 is "Pins", /children/1 is "Pin 2" and the last
  // /children/0 is the locked pin. Moving a node means changing the expected messages of the three
  // lock cases.
  return {{"name", "Level"}, {"children", {{{"name", "Pins"}, {"children", {pin1, pin2}}}}}};
}

TEST_F(PieceTemplateTest, BadPieceValuesAreOneErrorNamingFileAndField) {
  struct Case {
    const char* file;
    json node;
    const char* says;
  };
  // Each `says` begins with the case's `file`, because that name is handed to InstantiateJson as
  // the source of the node.
  const Case cases[] = {
      {"Pad.json", Piece("Prefabs/Pieces/Bouncer", {{"Bouncer", {{"speed", 0}}}}),
       "Pad.json: /override/Bouncer/speed: 0 is out of range (expected 1 to 40)"},
      {"Pad.json", Piece("Prefabs/Pieces/Bouncer", {{"Bouncer", {{"speed", "fast"}}}}),
       "Pad.json: /override/Bouncer/speed: expected a number, got a text"},
      {"Wall.json", Piece("Prefabs/Pieces/Breakable Wall", {{"BreakableWall", {{"hits", 0}}}}),
       "Wall.json: /override/BreakableWall/hits: 0 is out of range (expected 1 to 99)"},
      {"Wall.json", Piece("Prefabs/Pieces/Breakable Wall", {{"BreakableWall", {{"length", -2.5}}}}),
       "Wall.json: /override/BreakableWall/length: -2.5 is out of range (expected 0.5 to 30)"},
      {"Belt.json", Piece("Prefabs/Pieces/Conveyor", {{"Conveyor", {{"speed", 50}}}}),
       "Belt.json: /override/Conveyor/speed: 50 is out of range (expected 0.2 to 20)"},
      {"Belt.json", Piece("Prefabs/Pieces/Conveyor", {{"Conveyor", {{"direction", "Up"}}}}),
       "Belt.json: /override/Conveyor/direction: unknown value \"Up\" (expected one of Right, Left)"},
      {"Lock.json", LockLevel("Pins/Pin 2/Pin"),
       "Lock.json: /children/0/children/1/children/0/override/PinLock/keyPin: a pin cannot be its own key"},
      {"Lock.json", LockLevel("Pins/Pin 9/Pin"),
       "Lock.json: /children/0/children/1/children/0/override/PinLock/keyPin: no node \"Pins/Pin 9/Pin\""},
      {"Lock.json", LockLevel(nullptr),
       "Lock.json: /children/0/children/1/children/0/override/PinLock/keyPin: a locked pin needs its key pin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Emptied for each case, so that the count below is of this case's lines alone and an earlier
    // case cannot hide a missing or doubled error.
    errors.clear();
    EXPECT_EQ(eng::Templates::InstantiateJson(c.node, c.file), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // Reached only with exactly one line logged, so errors[0] exists. A search is used since the
    // logged line may hold more than the expected text.
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    Frames(1);
  }
  // The same level with a real key builds without a word.
  errors.clear();
  // Pin 1 is a different pin that exists, so this shows that the three refusals above came from
  // the key path and not from the level around it.
  EXPECT_NE(eng::Templates::InstantiateJson(LockLevel("Pins/Pin 1/Pin"), "Lock.json"), nullptr)
      << eng::Templates::LastError();
  Frames(1);
  // Checked after a frame has run, so an error from the new pins' first frame counts too. front()
  // is evaluated only when the check fails, when there is a line to show.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace mf::test
