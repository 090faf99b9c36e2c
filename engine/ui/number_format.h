// Number texts as an English-language phone shows them: "{0:P0}" is a percentage with no
// decimals (0.6 -> "60%"), "{0:N0}" a whole number with thousands separators (1234 ->
// "1,234"); "P1", "N2" etc. give that many decimals, and a bare "{0}" the plain number.
// Rounding is half away from zero. Text around the placeholders stays ("+{0:N0}").
#pragma once
#include <string>

namespace eng::ui {

std::string FormatNumber(const std::string& pattern, double value);

}  // namespace eng::ui
