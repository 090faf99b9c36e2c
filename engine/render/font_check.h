// The check a TrueType file passes before stb_truetype reads it. stb_truetype trusts every
// offset and count in the file, so a cut, damaged or made-up font would have it read far
// past the end of its bytes. FontFault walks every part the game's text reads: the table
// directory, the tables stb_truetype uses (head, hhea, maxp, hmtx, loca, glyf, cmap), the
// character map it picks and every glyph's outline, each inside the file and inside its own
// table, and the glyphs the game's characters map to.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// The characters any of the game's text draws (printable ASCII and Latin-1).
constexpr uint32_t kFontFirstCodepoint = 32, kFontLastCodepoint = 255;
// Font files above this are turned away unread.
constexpr size_t kFontMaxBytes = size_t(64) << 20;

// What is wrong with the font, in a few words naming the table and field ("table \"loca\"
// ends past the end of the file"); empty when the font is safe to hand to stb_truetype.
std::string FontFault(const uint8_t* data, size_t size);

// "U+0041", for messages about a character.
std::string CodepointName(uint32_t codepoint);

}  // namespace eng
