#include "engine/base/Random.h"

#include <algorithm>
#include <random>

namespace eng {

namespace {

std::mt19937_64& Generator() {
    // Unseeded runs differ from each other; Seed() makes a run repeatable.
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own rejection sampling instead of std::uniform_int_distribution, whose sequence differs between
    // standard libraries: a seed must give the same draws everywhere.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t threshold = (0 - span) % span;  // 2^64 mod span: the biased low end to skip
    uint64_t r = Generator()();
    while (r < threshold) r = Generator()();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 24 random bits over 2^24 - 1 steps, so that both 0 and 1 are reachable exactly.
    const double t = static_cast<double>(Generator()() >> 40) / 16777215.0;
    const double lo = minInclusive, hi = maxInclusive;
    const double v = lo + (hi - lo) * t;
    // Rounding to float must not step outside the bounds.
    const float a = std::min(minInclusive, maxInclusive), b = std::max(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(v), a, b);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace eng
