// A fresh engine plus a player store in its own temporary folder, and the tiny gift table
// of tests/fixtures/data. Restart() closes and reopens everything as an app restart would.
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

class UserStoreTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetAssetsDir(Fixtures("data"));
    eng::Resources::ClearCache();
    dataDir = MakeTempDir("user");
    ASSERT_FALSE(dataDir.empty());
    ASSERT_TRUE(eng::Store::Open(dataDir));
  }
  void TearDown() override {
    eng::sdk::EventLog::Close();
    eng::Store::Close();
    EngineTest::TearDown();
    eng::Resources::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  // Every singleton and the store go away; the store is read back from disk.
  void Restart() {
    eng::Engine::Reset();
    eng::Store::Close();
    ASSERT_TRUE(eng::Store::Open(dataDir));
  }
  int LogCount(const std::string& part) const {
    int n = 0;
    for (auto& l : logLines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::string dataDir;
};

}  // namespace mf::test
