#pragma once
// One seedable generator for the whole game. Integer draws exclude the upper bound, float draws include both
// ends.
#include <cstdint>

namespace eng {

class Random {
  public:
    static void Seed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
};

}  // namespace eng
