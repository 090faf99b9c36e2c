// Sums of counts that come from templates or the player's store (bowl targets, ball counts,
// the level number) stop at the int range instead of wrapping into negative numbers.
#pragma once
#include <climits>

namespace mf {

inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
  return sum;
}

}  // namespace mf
