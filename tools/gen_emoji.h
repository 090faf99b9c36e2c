// Procedural emoji faces for the bowl's "full" burst (Emoji/emoji1..5). The drawing code
// runs at content-build time; the game loads the committed PNGs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mf::tools {

constexpr int kEmojiCount = 5;
// RGBA pixels, rows from the top, of face n (1..5) at size x size.
std::vector<uint8_t> DrawEmoji(int n, int size);
// emoji1.png .. emoji5.png into dir; false when a file cannot be written.
bool WriteEmojiPictures(const std::string& dir, int size);

}  // namespace mf::tools
