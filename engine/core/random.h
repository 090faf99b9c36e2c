// The engine's one random generator, seedable from the command line (--seed).
// Integer ranges exclude the upper end; float ranges include both ends.
#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

namespace eng::Random {

void Seed(uint64_t seed);
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float Value();  // [0, 1]
glm::vec3 InsideUnitSphere();

}  // namespace eng::Random
