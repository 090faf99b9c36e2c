// Text that came from outside (a flag, a stored value, a name in a file) is echoed in a
// message cut to a readable length and kept on one line.
#pragma once
#include <string>
#include <string_view>

namespace eng {

inline std::string ShortText(std::string_view text, size_t maxChars = 60) {
  size_t cut = text.size();
  if (cut > maxChars) {
    cut = maxChars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 letter
  }
  std::string out(text.substr(0, cut));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';  // a line break would start a second line
  if (cut < text.size()) out += "... (" + std::to_string(text.size()) + " characters)";
  return out;
}

}  // namespace eng
