/*
 * Fills the {0} placeholders of a pattern with one number. FormatNumber parses each placeholder
 * and hands the N and P kinds to Grouped, which rounds, groups and signs the number. A placeholder
 * it does not recognise is copied as it stands, like the text around it.
 */
#include "engine/ui/number_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/format.h"

namespace eng::ui {

namespace {

// Fixed decimals with thousands separators, rounded half away from zero.
std::string Grouped(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // The small term lifts halves that binary storage leaves just short: 1.005 * 100 is slightly
  // under 100.5, yet the result is 1.01.
  double r = std::round(std::fabs(v) * scale + 1e-9) / scale;  // std::round rounds halves away from zero
  // -0.001 at two decimals shows "0.00", without a minus.
  const bool negative = v < 0 && r > 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
  std::string s = buf;
  size_t dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    // "1234567" gets commas where 6 and 3 digits remain.
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return (negative ? "-" : "") + out + frac;
}

}  // namespace

std::string FormatNumber(const std::string& pattern, double value) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] == '0') {
      size_t close = pattern.find('}', i);
      if (close != std::string::npos) {
        std::string spec = pattern.substr(i + 2, close - i - 2);  // "" or ":P0"
        if (spec.empty()) {
          out += detail::ToText(value);
          i = close;
          continue;
        }
        if (spec.size() >= 2 && spec[0] == ':') {
          const char kind = char(std::toupper(static_cast<unsigned char>(spec[1])));
          // Without digits, as in "{0:N}", two decimals are used.
          int decimals = spec.size() > 2 ? std::atoi(spec.c_str() + 2) : 2;
          if (decimals < 0 || decimals > 15) decimals = 2;
          if (kind == 'P') {
            out += Grouped(value * 100.0, decimals) + "%";
            i = close;
            continue;
          }
          if (kind == 'N') {
            out += Grouped(value, decimals);
            i = close;
            continue;
          }
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace eng::ui
