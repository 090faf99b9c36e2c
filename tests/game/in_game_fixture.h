// A fresh engine and a fresh player store in a temporary folder, with the game's real
// assets: what the in-game scene and the level tests play on.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "tests/data/user_fixture.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {

class InGameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::ClearCache();
    dataDir = MakeTempDir("ingame");
    ASSERT_FALSE(dataDir.empty());
    ASSERT_TRUE(eng::Store::Open(dataDir));
    eng::log::SetSink([this](eng::log::Level level, const std::string& line) {
      logLines.push_back(line);
      if (level == eng::log::Level::Error && !ScreenNotBuiltYet(line)) errors.push_back(line);
    });
  }
  void TearDown() override {
    eng::Engine::Reset();
    eng::sdk::EventLog::Close();
    eng::Store::Close();
    EngineTest::TearDown();
    eng::Resources::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  // Writes the stored level number straight into the store, as an earlier run would have.
  void StoreLevel(int n) {
    eng::Store::SetInt("usr_level", n);
    eng::Store::Save();
  }
  // The end-of-level screens come with the screens; until their templates exist the pool's
  // line about them is expected.
  static bool ScreenNotBuiltYet(const std::string& line) {
    for (const char* id : {"Prefabs/UI/Level Clear", "Prefabs/UI/Level Fail"})
      if (line.find(id) != std::string::npos && !eng::Templates::Exists(id)) return true;
    return false;
  }
  std::string dataDir;
  std::vector<std::string> errors;  // error lines of the debug log
};

}  // namespace mf::test
