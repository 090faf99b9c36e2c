// libFuzzer target: font files, through the check every font passes before stb_truetype
// reads it and the glyph metrics and atlas places made from a font it lets through.
#include "fuzz/fuzz_inputs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mf::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mf::fuzz::OneFontInput(data, size);
  return 0;
}
