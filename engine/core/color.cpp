/*
 * Converts between hex colour text and float colours; parsing leaves the output untouched on
 * failure, and writing drops alpha.
 */
#include "engine/core/color.h"

#include <cmath>
#include <cstdio>

namespace eng {

bool ParseColor(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  // One pass per digit pair: 7 characters give three, 9 give four. Without the fourth, alpha stays
  // 255.
  for (size_t i = 0; i + 1 < text.size() / 2 + 1 && 1 + 2 * i < text.size(); ++i) {
    unsigned x = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + 2 * i + k];
      // Makes room for the next digit: "8F" gives 8, then 8 * 16 + 15 = 143.
      x <<= 4;
      if (c >= '0' && c <= '9')
        x |= c - '0';
      else if (c >= 'a' && c <= 'f')
        x |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        x |= c - 'A' + 10;
      else
        return false;
    }
    v[i] = x;
  }
  out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
  return true;
}

std::string ColorToHex(const Color& c) {
  char buf[8];
  // Clamps, then rounds: 0.5 becomes 128, written as 80.
  auto b = [](float f) { return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, f)) * 255.0f)); };
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
  return buf;
}

}  // namespace eng
