/*
 * Checks arithmetic, ordering, conversion and text output of numbers held as a mantissa and a
 * weight, where the value is the mantissa times 1000 to the power of the weight, so {1.5, 2} means
 * 1500000. Tables of cases go through one operation each and are compared float for float, with a
 * trace that names the failing row. The rounding tests use the text path as the reference for the
 * fast path, over picked, random and evenly spaced values. The Show tests also need a table of
 * unit marks, so their fixture writes one to a temporary asset root and loads it before each test.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

#include "engine/base/Log.h"
#include "framework/foundations/BigNum.h"
#include "tests/framework/foundations/FixtureAssets.h"

namespace {

using V = BigNum::Value;

// std::to_string prints six decimals, so two floats that differ further down look the same in a
// failure message although EXPECT_BIG tells them apart.
std::string Text(const V& v) {
    return "{" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + "}";
}

// Exact float equality (the results are the floats the text round trip gives).
#define EXPECT_BIG(actual, expected)                                                                  \
    do {                                                                                              \
        const V a_ = (actual);                                                                        \
        const V e_ = (expected);                                                                      \
        EXPECT_TRUE(a_[0] == e_[0] && a_[1] == e_[1]) << "got " << Text(a_) << ", want " << Text(e_); \
    } while (0)

// value and weight are the raw arguments of Sort; expected is the normal form. That form has a
// mantissa below 1000 in size, and at least 1 unless the weight has already reached 0.
struct SortCase {
    float value, weight;
    V expected;
};

TEST(BigNumSort, NormalFormCases) {
    // Large mantissas climb and small ones descend: 1234567 at weight 0 is divided by 1000 twice
    // and gives {1.234567, 2}, while 0.5 at weight 1 becomes 500 at weight 0. At weight 0 there is
    // nothing below, so -0.5 stays as it is. A zero mantissa also clears the weight, as {0, 5}
    // shows.
    const SortCase cases[] = {
        {0, 5, {0, 0}},
        {0.5f, 0, {0.5f, 0}},
        {0.5f, 1, {500, 0}},
        {1234567, 0, {1.234567f, 2}},
        {-1500, 0, {-1.5f, 1}},
        {-0.5f, 0, {-0.5f, 0}},
        {999, 0, {999, 0}},
        {1000, 0, {1, 1}},
        {0.0005f, 2, {500, 0}},  // two weights down: 0.0005 -> 0.5 -> 500
        {0.002f, 1, {2, 0}},
        {1.23456789f, 0, {1.234568f, 0}},  // six decimals kept
        {12.5f, 3.0f, {12.5f, 3}},
        {1e-7f, 0, {0, 0}},                  // below the sixth decimal
        {2147483648.0f, 0, {2.147484f, 3}},  // the whole part saturates at 10 digits: still weight 3
        {5e11f, 1, {500, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " @ " + std::to_string(c.weight));
        EXPECT_BIG(BigNum::Sort(c.value, c.weight), c.expected);
    }
}

TEST(BigNumSort, RawValuesOf10To12AndMoreStillEndBelow1000) {
    // The expected weight adds the thousands found in the value to the weight passed in: 5e15 is 5
    // times 1000^5, so starting from weight 2 it ends at 7.
    const SortCase cases[] = {
        {1e12f, 0, {1, 4}},
        {-1e13f, 0, {-10, 4}},
        {5e15f, 2, {5, 7}},
        {3e38f, 0, {300, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        const V v = BigNum::Sort(c.value, c.weight);
        EXPECT_LT(std::fabs(v[0]), 1000);
        EXPECT_EQ(v[1], c.expected[1]);
        // The mantissa is compared with a relative tolerance of one millionth, because repeated
        // scaling of such large floats need not land on the exact decimal. The weight has no such
        // leeway.
        EXPECT_NEAR(v[0], c.expected[0], std::fabs(c.expected[0]) * 1e-6);
    }
}

TEST(BigNumSort, OutOfRangeAndNaNNeverMisbehave) {
    // Weights too large to count down, NaN mantissas and weights: no undefined float-to-int conversion.
    EXPECT_BIG(BigNum::Sort(0, 1e30f), (V{0, 0}));
    // A NaN weight counts as 0 here, while a NaN mantissa stays NaN and keeps the weight it came
    // with.
    EXPECT_BIG(BigNum::Sort(1, std::numeric_limits<float>::quiet_NaN()), (V{1, 0}));
    const V nan = BigNum::Sort(std::numeric_limits<float>::quiet_NaN(), 2);
    EXPECT_TRUE(std::isnan(nan[0]));
    EXPECT_EQ(nan[1], 2);
    const V huge = BigNum::Sort(5, 1e30f);
    EXPECT_EQ(huge[0], 5);
    // The huge weight has to stay huge, but its exact value is left open, so only a lower bound is
    // checked.
    EXPECT_GT(huge[1], 1e18f);
    const V inf = BigNum::Sort(std::numeric_limits<float>::infinity(), 0);
    EXPECT_TRUE(std::isinf(inf[0]));
}

// The fast rounding must give exactly the floats of printing "%.6f" and reading the text back.
TEST(BigNumRounding, FastRoundingEqualsTextRoundTrip) {
    // 0.0078125 is exactly 1/128 and lies halfway between 0.007812 and 0.007813, so it shows which
    // way ties go. The list also has values that carry into the next whole number, a denormal, and
    // floats too large to have any decimals.
    const float tricky[] = {0.0078125f, -0.0078125f, 0.0000005f,     0.0000015f,  0.9999995f,  999.9999f,
                            999.99994f, 1.0000005f,  123.456789f,    -0.0000004f, 0.000001f,   3.4e38f,
                            1e-40f,     2.5e-7f,     7.8125e-3f * 3, 1e9f,        16777217.0f, 0};
    for (const float v : tricky) {
        SCOPED_TRACE(v);
        const float fast = BigNum::RoundKeepDigit(v);
        const float text = BigNum::RoundKeepDigitByText(v);
        // Comparing bits instead of values also tells -0 from +0, which == treats as equal;
        // -0.0000004 prints as "-0.000000" and reads back as -0.
        EXPECT_EQ(std::bit_cast<uint32_t>(fast), std::bit_cast<uint32_t>(text));
    }
    // Every float with an exact tie at the seventh decimal near 0 (k / 2^7 and the like) and a random sweep
    // of all finite bit patterns of mantissa-sized values.
    std::mt19937 rng(20260314);
    // With no bounds given the distribution covers the full 32-bit range, so each draw is a
    // complete float pattern with sign, exponent and fraction.
    std::uniform_int_distribution<uint32_t> bits;
    int checked = 0;
    for (int i = 0; i < 400000; ++i) {
        float v = std::bit_cast<float>(bits(rng));
        // Patterns with all exponent bits set are infinities or NaN. They are about 1 in 256
        // draws, so far more than the 300000 values demanded at the end remain.
        if (!std::isfinite(v)) continue;
        if (i % 2) v = std::fmod(v, 1000.0f);  // half of them in the mantissa range
        const float fast = BigNum::RoundKeepDigit(v);
        const float text = BigNum::RoundKeepDigitByText(v);
        ASSERT_EQ(std::bit_cast<uint32_t>(fast), std::bit_cast<uint32_t>(text)) << "value " << v;
        ++checked;
    }
    // This sweep runs from -0.015625 to 0.015625 in steps of about 0.0000078, where six decimals
    // leave few significant digits.
    for (int k = -2000; k <= 2000; ++k) {
        const float v = static_cast<float>(k) / 128.0f / 1000.0f;
        ASSERT_EQ(std::bit_cast<uint32_t>(BigNum::RoundKeepDigit(v)),
                  std::bit_cast<uint32_t>(BigNum::RoundKeepDigitByText(v)))
            << "value " << v;
    }
    EXPECT_GT(checked, 300000);
}

TEST(BigNumRounding, SortEqualsTextSortOnRandomRawValues) {
    std::mt19937 rng(7);
    // The exponent is drawn evenly, not the value, so tiny and huge magnitudes from 1e-8 to 1e14
    // come up equally often. A plain uniform draw up to 1e14 would almost never give a small
    // number.
    std::uniform_real_distribution<float> exponent(-8, 14);
    std::uniform_int_distribution<int> weight(0, 6);
    for (int i = 0; i < 100000; ++i) {
        const float v = std::pow(10.0f, exponent(rng)) * (i % 3 == 0 ? -1 : 1);
        const float w = static_cast<float>(weight(rng));
        const V fast = BigNum::Sort(v, w);
        const V text = BigNum::SortByText(v, w);
        ASSERT_TRUE(fast == text) << v << " @ " << w;
    }
}

// Shared by the four arithmetic tests. Operands may be given outside the normal form; expected is
// in it.
struct BinaryCase {
    V left, right, expected;
};

TEST(BigNumAdd, Cases) {
    // The operand with the lower weight is scaled to the higher one before adding: {1, 1} + {500,
    // 0} is 1 + 0.5 = 1.5 at weight 1. A sum that reaches 1000 moves up, so 999.5 + 0.5 at weight
    // 2 gives {1, 3}.
    const BinaryCase cases[] = {
        {{5, 1}, {3, 5}, {3, 5}},  // weights 4 apart: the smaller one does not count
        {{3, 5}, {5, 1}, {3, 5}},         {{999, 0}, {2, 0}, {1.001f, 1}}, {{1, 1}, {500, 0}, {1.5f, 1}},
        {{500, 0}, {1, 1}, {1.5f, 1}},    {{1500, 0}, {0, 0}, {1.5f, 1}},  // operands are normalised first
        {{1, 4}, {1, 1}, {1.000000f, 4}},  // 1e-9 of the larger is below the sixth decimal
        {{999.5f, 2}, {0.5f, 2}, {1, 3}}, {{-2, 1}, {1, 1}, {-1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.left) + " + " + Text(c.right));
        EXPECT_BIG(BigNum::Add(c.left, c.right), c.expected);
    }
    // A plain float operand counts as a raw value of weight 0, so 500 adds half a unit at weight
    // 1.
    EXPECT_BIG(BigNum::Add(V{1, 1}, 500.0f), (V{1.5f, 1}));
}

TEST(BigNumSubtract, Cases) {
    // Operands far apart leave the larger one alone, with its sign turned when it is the right
    // one: {2, 0} - {7, 6} gives {-7, 6}. A difference below 1 moves down: {1, 2} - {1, 1} is
    // 0.999 at weight 2, hence {999, 1}.
    const BinaryCase cases[] = {
        {{3, 0}, {5, 0}, {-2, 0}},
        {{5, 1}, {5, 1}, {0, 0}},
        {{1.5f, 1}, {1, 1}, {500, 0}},
        {{2, 0}, {7, 6}, {-7, 6}},
        {{7, 6}, {2, 0}, {7, 6}},
        {{1, 2}, {1, 1}, {999, 1}},
        {{1, 1}, {1, 2}, {-999, 1}},
        {{3.5f, 0}, {3, 0}, {0.5f, 0}},
        {{2.5f, 3}, {1.25f, 3}, {1.25f, 3}},
        // 0.999 has no exact float: 1 - 0.999 leaves 0.000999987, two weights down.
        {{1, 3}, {999, 2}, {999.987122f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.left) + " - " + Text(c.right));
        EXPECT_BIG(BigNum::Subtract(c.left, c.right), c.expected);
    }
}

TEST(BigNumSubtract, UnrepresentableDecimalsComeOutClose) {
    // 1.0005 has no exact float; six more decimals of the difference give about 0.49994.
    const V v = BigNum::Subtract(V{1.0005f, 1}, V{1, 1});
    // Floats just above 1 are about 1.2e-7 apart, so storing 1.0005 can be off by 6e-8. Moving the
    // difference down one weight multiplies that by 1000 to 6e-5, which the tolerance of 1e-4
    // covers.
    EXPECT_NEAR(v[0], 0.5f, 1e-4f);
    EXPECT_EQ(v[1], 0);
}

TEST(BigNumSubtract, NeverGivesANegativeWeight) {
    // These operands are nearly or exactly equal, or give a result below 1. Only the weight is
    // checked, since the tiny mantissas depend on how the decimals are stored.
    const V cases[][2] = {
        {{1.000001f, 0}, {1, 0}}, {{5, 1}, {4.999f, 1}}, {{1, 0}, {1, 0}}, {{0.25f, 0}, {0.5f, 0}}};
    for (const auto& c : cases) {
        const V v = BigNum::Subtract(c[0], c[1]);
        EXPECT_EQ(v[1], 0) << Text(c[0]) << " - " << Text(c[1]);
    }
}

TEST(BigNumMultiply, Cases) {
    // Mantissas multiply and weights add before the result is normalised: 999 * 999 is 998001 at
    // weight 2, which becomes {998.001, 3}.
    const BinaryCase cases[] = {
        {{0, 3}, {5, 2}, {0, 0}},   {{500, 1}, {4, 0}, {2, 2}},         {{999, 1}, {999, 1}, {998.001f, 3}},
        {{-2, 1}, {3, 2}, {-6, 3}}, {{0.5f, 0}, {0.5f, 0}, {0.25f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.left) + " * " + Text(c.right));
        EXPECT_BIG(BigNum::Multiply(c.left, c.right), c.expected);
    }
    EXPECT_BIG(BigNum::Multiply(V{2, 1}, 0.5f), (V{1, 1}));
    EXPECT_BIG(BigNum::Multiply(V{2, 1}, 0.0f), (V{0, 0}));
}

TEST(BigNumDivide, Cases) {
    // Mantissas divide and weights subtract, and a negative weight is brought back up to 0: {3, 1}
    // / {1.5, 3} is 2 at weight -2, or 0.000002 at weight 0. For {1, 2} / {3, 0} the expected
    // 333.333344 is the float nearest to a third of 1000; rounding the quotient to 0.333333 before
    // scaling would give 333.333 instead.
    const BinaryCase cases[] = {
        {{1, 0}, {1, 4}, {0, 0}},  // divisor more than 3 weights above
        {{1, 0}, {4, 1}, {0.00025f, 0}},    {{8, 3}, {2, 1}, {4, 2}},
        {{1, 1}, {2, 0}, {500, 0}},         {{0, 5}, {3, 1}, {0, 0}},
        {{1, 2}, {3, 0}, {333.333344f, 1}}, {{3, 1}, {1.5f, 3}, {0.000002f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.left) + " / " + Text(c.right));
        EXPECT_BIG(BigNum::Divide(c.left, c.right), c.expected);
    }
    EXPECT_BIG(BigNum::Divide(V{6, 2}, 3.0f), (V{2, 2}));
}

TEST(BigNumDivide, ZeroDivisorGivesZeroAndLogs) {
    eng::LogCapture capture;
    EXPECT_BIG(BigNum::Divide(V{5, 2}, V{0, 0}), (V{0, 0}));
    EXPECT_BIG(BigNum::Divide(V{5, 2}, 0.0f), (V{0, 0}));
    // One error for each overload, the pair divisor and the plain float divisor.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains("divisor is zero"));
    // 0 divided by anything is 0 before the divisor is looked at.
    eng::LogCapture quiet;
    EXPECT_BIG(BigNum::Divide(V{0, 0}, V{0, 0}), (V{0, 0}));
    EXPECT_EQ(quiet.Count(eng::LogLevel::Error), 0);
}

TEST(BigNumCompareTo, SignTellsTheOrder) {
    struct Case {
        V left, right;
        int sign;
    } cases[] = {
        {{1, 2}, {999, 1}, 1}, {{999, 1}, {1, 2}, -1},    {{5, 1}, {5, 1}, 0},   {{5, 1}, {3, 5}, -1},
        {{3, 5}, {5, 1}, 1},   {{1500, 0}, {1.5f, 1}, 0}, {{-1, 0}, {0, 0}, -1}, {{2, 0}, {7, 6}, -1},
    };
    for (const auto& c : cases) {
        const float r = BigNum::CompareTo(c.left, c.right);
        // The size of the result is left open and only its sign counts, so it is reduced to -1, 0
        // or 1. {1500, 0} and {1.5, 1} must compare equal although they are written differently.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << Text(c.left) << " vs " << Text(c.right);
    }
}

TEST(BigNumSqrt, InPlace) {
    // An odd weight does not halve evenly, so a factor of the square root of 1000 goes into the
    // mantissa: 2 * 31.6228 = 63.2456 at weight 1. With an even weight, {9, 2} simply gives {3,
    // 1}.
    V a{4, 3};
    // Sqrt overwrites its argument and returns a reference to it, so callers who still need the
    // old value must copy it first.
    V& same = BigNum::Sqrt(a);
    EXPECT_EQ(&same, &a);
    EXPECT_BIG(a, (V{63.245552f, 1}));
    V b{9, 2};
    EXPECT_BIG(BigNum::Sqrt(b), (V{3, 1}));
    V c{1, 0};
    EXPECT_BIG(BigNum::Sqrt(c), (V{1, 0}));
}

TEST(BigNumConversions, DoubleToArrAndArrToFloat) {
    // Rounding can carry into the next weight: 999.9999999 becomes 1000 and so {1, 1}. Note that
    // -500 is expected as {-0.5, 1}, unlike the form Sort gives, so do not assume a mantissa of at
    // least 1 above weight 0.
    struct Case {
        double value;
        V expected;
    } cases[] = {
        {12345.5, {12.3455f, 1}}, {-500, {-0.5f, 1}}, {0.5, {0.5f, 0}},
        {999.9999999, {1, 1}},    {1e15, {1, 5}},     {123456789.0, {123.456789f, 2}},
        {-0.25, {-0.25f, 0}},     {0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_BIG(BigNum::DoubleToArr(c.value), c.expected);
    }
    EXPECT_FALSE(std::isfinite(BigNum::DoubleToArr(std::numeric_limits<double>::infinity())[0]));

    EXPECT_EQ(BigNum::ArrToFloat(V{1.5f, 2}), 1500000.0f);
    EXPECT_EQ(BigNum::ArrToFloat(V{2, 0}), 2.0f);
    // Weight 13 means 1e39, beyond the largest float of about 3.4e38, while 1e36 at weight 12
    // still fits.
    EXPECT_TRUE(std::isinf(BigNum::ArrToFloat(V{1, 13})));
    EXPECT_TRUE(std::isfinite(BigNum::ArrToFloat(V{1, 12})));
}

class BigNumShowTest : public ::testing::Test {
  protected:
    // The assets member is built with the test object, before SetUp runs, so the mark table is
    // already on disk when LoadData reads it.
    void SetUp() override { BigNum::LoadData(); }
    FixtureAssets assets;
};

TEST_F(BigNumShowTest, UnitMarksAndWholeNumbers) {
    // At weight 0 the decimals are cut off, not rounded: 999.9 shows as 999, and -0.5 as 0 without
    // a minus. Above that, three decimals are rounded without moving to the next mark, so 999.9996
    // at weight 5 gives "1000.000aa".
    struct Case {
        V value;
        const char* text;
    } cases[] = {
        {{1.5f, 2}, "1.500M"},    {{999.9f, 0}, "999"},           {{-1.5f, 1}, "-1.500K"}, {{-0.5f, 0}, "0"},
        {{1.0005f, 1}, "1.000K"}, {{999.9996f, 5}, "1000.000aa"}, {{0, 0}, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigNum::Show(c.value), c.text) << Text(c.value);
}

TEST_F(BigNumShowTest, ThreeDecimalsAsPrintfRoundsThem) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> mantissa(-1000, 1000);
    for (int i = 0; i < 20000; ++i) {
        // The first eight values are multiples of 1/16; 0.0625, for example, lies exactly between
        // 0.062 and 0.063. Show must also keep the K for mantissas below 1, so it may not
        // normalise its input first.
        const float m = i < 8 ? 0.0625f * static_cast<float>(i) : mantissa(rng);  // exact ties first
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.3fK", static_cast<double>(m));
        ASSERT_EQ(BigNum::Show(V{m, 1}), expected);
    }
}

TEST_F(BigNumShowTest, WeightWithoutMarkFallsBackAndLogsOnce) {
    eng::LogCapture capture;
    // The default mark table ends at weight 5, so weight 7 falls back to a power of ten, 3 * 7 =
    // 21. The second call with the same weight must not log again.
    EXPECT_EQ(BigNum::Show(V{1.5f, 7}), "1.500e21");
    EXPECT_EQ(BigNum::Show(V{2.25f, 7}), "2.250e21");
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("weight 7"));
    // Out-of-range weights neither overflow nor crash.
    EXPECT_FALSE(BigNum::Show(V{1, 1e30f}).empty());
}

TEST_F(BigNumShowTest, LoadDataRefusesASecondMarkForOneWeight) {
    assets.Write("Data/count", {R"({"id":0,"mark":"","parm":0})", R"({"id":1,"mark":"K","parm":0})"});
    try {
        BigNum::LoadData();
        FAIL() << "a duplicate weight must stop the load";
    } catch (const ConfigError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Data/count.json:3: ", 0), 0u) << e.what();
    }
}

}  // namespace
