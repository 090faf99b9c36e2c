/*
 * Feeds each helper from one shared Mersenne Twister, so the same seed and the same order of calls
 * repeat the same numbers.
 */
#include "engine/core/random.h"

#include <random>

namespace eng::Random {
namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(12345);
  return gen;
}
}  // namespace

void Seed(uint64_t seed) { Gen().seed(seed); }

int Range(int lo, int hi) {
  // An empty or reversed range returns lo without drawing, so the sequence does not advance.
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(Gen());
}

float Value() {
  return static_cast<float>(std::uniform_int_distribution<uint32_t>(0, 1u << 24)(Gen())) / float(1u << 24);
}

float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

glm::vec3 InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace eng::Random
