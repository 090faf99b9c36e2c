// Text that came from outside (a flag, a stored value, a name or field in a file) is echoed in
// a message cut to a readable length and kept on one line: control characters are shown as
// escapes (\n, \r, \t, \xNN), so a line break inside a value cannot start a forged second line.
#pragma once
#include <string>
#include <string_view>

namespace eng {

inline std::string ShortText(std::string_view text, size_t maxChars = 60) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Never cut inside a UTF-8 letter: its continuation bytes (three at most) go with it.
    if (out.size() >= maxChars && ((c & 0xC0) != 0x80 || out.size() >= maxChars + 3)) break;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " characters)";
  return out;
}

}  // namespace eng
