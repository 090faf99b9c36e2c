// WCAG relative luminance and contrast ratio of two colours (alpha ignored): how well one
// thing reads on another, 1 (the same) to 21 (black on white).
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/color.h"

namespace mf::test {

inline double Luminance(const eng::Color& c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

inline double Contrast(const eng::Color& a, const eng::Color& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace mf::test
