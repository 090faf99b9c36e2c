// An assets folder made of the game's real assets with the level templates swapped for the
// fixture levels of one folder: fixture levels then play with the real balls, bottles,
// floor and in-game scene. Files are copied (the resource index resolves links to their
// targets, which would put them outside the folder).
#pragma once
#include <filesystem>
#include <string>

#include "tests/support/engine_fixture.h"
#include "tests/support/store_fixture.h"

namespace mf::test {

inline std::string AssetsWithLevels(const std::string& fixtureAssets) {
  namespace fs = std::filesystem;
  const fs::path real = DefaultAssets();
  const fs::path dir = MakeTempDir("assets");
  if (dir.empty()) return {};
  const fs::path levels = fs::path("Resources") / "Prefabs" / "Level";
  auto copy = [&](const fs::path& from, const fs::path& rel) {
    fs::create_directories((dir / rel).parent_path());
    fs::copy_file(from, dir / rel);
  };
  for (const fs::path& base : {real / "Resources", real / "Scenes"})
    for (auto& e : fs::recursive_directory_iterator(base)) {
      if (!e.is_regular_file()) continue;
      fs::path rel = fs::relative(e.path(), real);
      if (rel.parent_path() == levels) continue;
      copy(e.path(), rel);
    }
  for (auto& e : fs::directory_iterator(fs::path(fixtureAssets) / levels)) copy(e.path(), levels / e.path().filename());
  return dir.string();
}

}  // namespace mf::test
