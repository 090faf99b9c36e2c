// libFuzzer target: the CSV tables' text-to-value conversions over arbitrary text.
#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::OneValueInput(data, size);
  return 0;
}
