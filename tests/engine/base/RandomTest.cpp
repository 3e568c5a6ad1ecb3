/*
 * Tests the global random generator for repeatability, bounds and spread. Seed resets the state
 * that the static draw functions share, so a fixed seed makes a test's draws the same on each run.
 * Integer ranges leave out their upper bound; float ranges may reach it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/base/Random.h"

namespace eng {
namespace {

// Reseeds, then mixes the three kinds of draw in a fixed order, 150 values in all, so comparing
// two results covers each kind.
std::vector<double> Draws(uint64_t seed) {
    Random::Seed(seed);
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-3.0f, 3.0f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(Random, SameSeedSameDraws) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random::Seed(7);
    struct Case {
        int lo, hi;
    };
    // INT_MIN to INT_MAX spans 2^32 - 1 values, more than an int can count, while {7, 8} leaves 7
    // as the only result.
    const Case cases[] = {
        {0, 10}, {-5, 5}, {7, 8}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2}};
    for (const Case& c : cases) {
        for (int i = 0; i < 5000; ++i) {
            const int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
            ASSERT_LT(v, c.hi) << c.lo << ".." << c.hi;
        }
    }
}

TEST(Random, EmptyOrInvertedIntegerRangeGivesMin) {
    const int cases[][2] = {{3, 3}, {5, 2}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
    // The first argument comes back even when it is the larger one: {5, 2} gives 5.
    for (const auto& c : cases) EXPECT_EQ(Random::Range(c[0], c[1]), c[0]);
}

TEST(Random, IntegerDrawsCoverTheRangeEvenly) {
    Random::Seed(123);
    int counts[10] = {};
    const int n = 100000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 10)];
    // Each count should be near 10000 and must lie between 9500 and 10500. The standard deviation
    // is about 95, so an even generator stays well inside.
    for (int c : counts) {
        EXPECT_GT(c, n / 10 * 95 / 100);
        EXPECT_LT(c, n / 10 * 105 / 100);
    }
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random::Seed(99);
    struct Case {
        float lo, hi;
    };
    const Case cases[] = {{0, 1}, {1, 2}, {-1e30f, 1e30f}, {2, 1}, {0.9f, 0.97f}};
    for (const Case& c : cases) {
        // Unlike integers, floats accept the ends in either order: {2, 1} draws from 1 to 2, so
        // the ends are sorted before checking.
        const float a = c.lo < c.hi ? c.lo : c.hi, b = c.lo < c.hi ? c.hi : c.lo;
        // Each starts at the opposite end, so only real draws can move it to where the spread
        // checks below want it.
        float seenLo = b, seenHi = a;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, a);
            ASSERT_LE(v, b);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws spread over the range rather than clinging to one end.
        EXPECT_LT(seenLo, a + (b - a) * 0.01f);
        EXPECT_GT(seenHi, b - (b - a) * 0.01f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace eng
