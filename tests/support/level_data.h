// What a level's template says, so tests check coins against the level's own data instead of
// copies of its numbers: a clear pays the sum of its bottles' targets.
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/engine_fixture.h"

namespace mf::test {

// The coins a clear of level `n` pays (the "missionCnt" of every bottle of its "Level"
// component); -1 when the template cannot be read.
inline int ClearCoinOf(int n) {
  std::ifstream in(DefaultAssets() + "/Resources/Prefabs/Level/Level " + std::to_string(n) + ".json");
  nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
  if (level.is_discarded()) return -1;
  int coins = 0;
  for (const auto& component : level.value("components", nlohmann::json::array()))
    if (component.value("type", "") == "Level")
      for (const auto& bowl : component.value("Bowls", nlohmann::json::array())) coins += bowl.value("missionCnt", 0);
  return coins;
}

// The levels (of the thirty) whose hint hand reaches in from the given side ("Left" or
// "Right"), read from their templates' "Hint" markers.
inline std::vector<int> LevelsWithHintHand(const std::string& side) {
  std::vector<int> out;
  for (int n = 1; n <= 30; ++n) {
    std::ifstream in(DefaultAssets() + "/Resources/Prefabs/Level/Level " + std::to_string(n) + ".json");
    nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    if (level.is_discarded()) continue;
    for (const auto& child : level.value("children", nlohmann::json::array()))
      if (child.value("name", "") == "Hint")
        for (const auto& component : child.value("components", nlohmann::json::array()))
          if (component.value("type", "") == "Hint" && component.value("HandDir", "") == side) out.push_back(n);
  }
  return out;
}

}  // namespace mf::test
