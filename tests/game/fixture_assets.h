// An assets folder made of the game's real assets with the level templates swapped for the
// fixture levels of one folder: fixture levels then play with the real balls, bottles,
// floor and in-game scene. Files are copied (the resource index resolves links to their
// targets, which would put them outside the folder).
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "data/user_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"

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

// The same, made once per test run for each fixture folder and removed when the run ends.
inline const std::string& SharedAssetsWithLevels(const std::string& fixtureFolder) {
  static struct Made {
    std::map<std::string, std::string> dirs;
    ~Made() {
      std::error_code ec;
      for (auto& [folder, dir] : dirs)
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  } made;
  auto it = made.dirs.find(fixtureFolder);
  if (it == made.dirs.end()) it = made.dirs.emplace(fixtureFolder, AssetsWithLevels(Fixtures(fixtureFolder))).first;
  return it->second;
}

// Level n of the assets in use, started by the real game manager under a main camera at
// (0, cameraY, 36), with the default bottle, ball and stick skins.
inline GameManager* StartFixtureLevel(int n, float cameraY) {
  eng::GameObject* cam = eng::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0.0f, cameraY, 36.0f});
  cam->AddComponent<eng::Camera>();
  UserManager* user = UserManager::Inst();
  user->SetLevel(n);
  user->SetBowl(0);
  user->SetSelectedBall(0);
  user->SetSelectedStick(0);
  return GameManager::Inst();
}

}  // namespace mf::test
