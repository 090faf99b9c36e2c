// Shared set-up of the fuzz targets: a quiet log, the game's own assets, and a scratch
// folder for anything a target writes (removed when the fuzzer exits).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace mf::fuzz {

inline void QuietLog() {
  eng::log::SetSink([](eng::log::Level, const std::string&) {});
}

inline void UseGameAssets() { eng::Resources::SetAssetsDir(std::string(MF_SOURCE_DIR) + "/assets"); }

inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "marblefall-fuzz-XXXXXX").string();
    std::string made = mkdtemp(pattern.data()) ? pattern : std::string();
    if (!made.empty())
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(ScratchDir(), ec);
      });
    return made;
  }();
  return dir;
}

}  // namespace mf::fuzz
