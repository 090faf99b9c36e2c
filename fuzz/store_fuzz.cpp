// libFuzzer target: the player store's reader over arbitrary files as player.db.
#include "fuzz/fuzz_inputs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mf::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::OneStoreInput(data, size, std::filesystem::path(mf::fuzz::ScratchDir()) / "store");
  return 0;
}
