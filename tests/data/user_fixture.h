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
#include "tests/support/store_fixture.h"

namespace mf::test {

class UserStoreTest : public StoreTest {
 protected:
  UserStoreTest() : StoreTest("user") {}
  void SetUp() override {
    StoreTest::SetUp();
    eng::Resources::SetAssetsDir(Fixtures("data"));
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
};

}  // namespace mf::test
