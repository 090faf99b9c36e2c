// Sums (and the doubled coins) of counts that come from templates or the player's store (bowl targets, ball counts,
// the level number) stop at the int range instead of wrapping into negative numbers.
#pragma once
#include <climits>

namespace mf {

inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
  return sum;
}

inline int SaturatingMul(int a, int b) {
  int product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? INT_MIN : INT_MAX;
  return product;
}

}  // namespace mf
