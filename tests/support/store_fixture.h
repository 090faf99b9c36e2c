// A fresh engine plus a player store in its own new temporary folder, closed and removed
// after the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/resources/resources.h"
#include "engine/sdk/event_log.h"
#include "engine/store/store.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {

// A new empty folder under the system's temporary folder.
inline std::string MakeTempDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("marblefall-" + tag + "-XXXXXX")).string();
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

class StoreTest : public EngineTest {
 protected:
  explicit StoreTest(std::string tag) : tag_(std::move(tag)) {}
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::ClearCache();
    dataDir = MakeTempDir(tag_);
    ASSERT_FALSE(dataDir.empty());
    ASSERT_TRUE(eng::Store::Open(dataDir));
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
  std::string dataDir;

 private:
  std::string tag_;
};

}  // namespace mf::test
