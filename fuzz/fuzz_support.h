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
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const std::string* dir = [] {
    // Memory-backed when the system has it: the store target writes a file per input.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
    std::string pattern = (base / "marblefall-fuzz-XXXXXX").string();
    auto* made = new std::string(mkdtemp(pattern.data()) ? pattern : std::string());
    if (!made->empty())
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(ScratchDir(), ec);
      });
    return made;
  }();
  return *dir;
}

}  // namespace mf::fuzz
