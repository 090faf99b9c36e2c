// UTF-8 text as codepoints, for the fonts of the labels and the interface.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The text's codepoints; a broken or cut-off sequence gives one '?' per byte.
std::vector<uint32_t> Codepoints(const std::string& utf8);

}  // namespace eng
