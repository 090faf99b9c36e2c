// libFuzzer target: the CSV parser over arbitrary text.
#include "fuzz/fuzz_inputs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mf::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::OneCsvInput(data, size);
  return 0;
}
