// libFuzzer target: the template and scene builder over arbitrary JSON, with the game's
// component types and assets (run with -dict=fuzz/template.dict, seeded from the assets).
#include "fuzz/fuzz_inputs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mf::fuzz::QuietLog();
  mf::fuzz::UseGameAssets();
  eng::Store::Open(mf::fuzz::ScratchDir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::OneTemplateInput(data, size);
  return 0;
}
