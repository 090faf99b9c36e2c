// A fresh engine for every test, fixed 1/60 s frames, and a captured debug log.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"

namespace mf::test {

inline std::string DefaultAssets() { return std::string(MF_SOURCE_DIR) + "/assets"; }
inline std::string Fixtures(const std::string& sub) { return std::string(MF_SOURCE_DIR) + "/tests/fixtures/" + sub; }

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    eng::Random::Seed(7);
    logLines.clear();
    eng::log::SetSink([this](eng::log::Level, const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override {
    eng::Engine::Reset();
    eng::log::SetSink(nullptr);
    eng::Resources::SetAssetsDir(DefaultAssets());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Get().Frame(1.0f / 60.0f);
  }
  // Runs frames until `done` holds or `maxSeconds` of game time pass; true when it held.
  template <class F>
  bool RunUntil(F done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
      if (done()) return true;
      eng::Engine::Get().Frame(1.0f / 60.0f);
    }
    return done();
  }
  bool LogHas(const std::string& part) const {
    for (auto& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> logLines;
};

}  // namespace mf::test
