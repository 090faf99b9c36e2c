// A fresh engine and a fresh player store in a temporary folder, with the game's real
// assets: what the in-game scene and the level tests play on.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "screens/ui_screens.h"
#include "tests/support/store_fixture.h"

namespace mf::test {

class InGameTest : public StoreTest {
 protected:
  InGameTest() : StoreTest("ingame") {}
  void SetUp() override {
    StoreTest::SetUp();
    InstallUiScreens();
    eng::log::SetSink([this](eng::log::Level level, const std::string& line) {
      logLines.push_back(line);
      if (level == eng::log::Level::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    StoreTest::TearDown();
    GameScreens::Install(nullptr);
  }
  // Writes the stored level number straight into the store, as an earlier run would have.
  void StoreLevel(int n) {
    eng::Store::SetInt("usr_level", n);
    eng::Store::Save();
  }
  std::vector<std::string> errors;  // error lines of the debug log
};

// Level 1 played to its clear by its one pin, as a player does (call it under
// ASSERT_NO_FATAL_FAILURE).
inline void ClearLevelOne() {
  AutoplayRequest req;
  req.level = 1;
  req.pulls = {1};
  AutoplayResult r = PlayLevel(req);
  ASSERT_TRUE(r.ran) << r.error;
  ASSERT_EQ(r.outcome, "Clear") << AutoplayLine(r);
}

}  // namespace mf::test
