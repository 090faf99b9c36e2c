// A scratch player store for one benchmark: opened in a fresh folder under the temp folder,
// and closed and removed when it goes (the engine is reset first, so nothing saves into it
// afterwards).
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/store/store.h"

namespace mf::bench {

struct ScratchStore {
  explicit ScratchStore(const std::string& name) : dir(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(dir);
    open = eng::Store::Open(dir.string());
  }
  ~ScratchStore() {
    eng::Engine::Reset();
    if (open) eng::Store::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  std::filesystem::path dir;
  bool open = false;
};

}  // namespace mf::bench
