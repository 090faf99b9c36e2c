// The game's font file, "Fonts/DejaVuSans-Bold" (.ttf), read once for both kinds of text
// (the 3D labels' FontAtlas and the interface's UiAtlas). A copy of the file the build
// found is built into the game, beside the atlas baked from it: a font file in the assets
// that is missing or fails FontFault gives one error line, and the game's text uses the
// built-in copy instead.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct GameFont {
  std::vector<uint8_t> bytes;  // checked with FontFault
  std::string source;          // the file read, or "the built-in font"
};

const GameFont& GameFontFile();

// The copy built into the game.
std::span<const uint8_t> BuiltInFontFile();

}  // namespace eng
