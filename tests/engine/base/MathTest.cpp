/*
 * Tests two kinds of conversion at their limits: hex text to Color, and double to integer with
 * saturation. FromHex reports failure through its result and then leaves the output colour as it
 * was, while the saturating functions have no failure and map every input, NaN included, to some
 * integer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/base/Math.h"

namespace eng {
namespace {

TEST(ColorFromHex, ReadsSixAndEightDigitForms) {
    struct Case {
        const char* text;
        Color want;
    };
    // Each pair of hex digits is one channel out of 255: C2 is 194 and 80 is 128. Without a fourth
    // pair, alpha is 1.
    const Case cases[] = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff00", {0, 1, 0, 1}},
        {"#0000FF80", {0, 0, 1, 128 / 255.0f}},
        {"#00C2E9", {0, 194 / 255.0f, 233 / 255.0f, 1}},
    };
    for (const Case& c : cases) {
        Color out = Color::Clear();
        ASSERT_TRUE(Color::FromHex(c.text, out)) << c.text;
        EXPECT_EQ(out, c.want) << c.text;
    }
}

TEST(ColorFromHex, RefusesAnythingElseAndLeavesOutAlone) {
    // "#FF 000" has a valid length but a space among its digits, so a length check alone is not
    // enough.
    const char* bad[] = {"",           "#",       "FF0000",  "#FF00",    "#FF0000F",
                         "#FF0000FFF", "#GG0000", "#FF 000", "# FF0000", "0xFF0000"};
    for (const char* text : bad) {
        // Four different values, so a channel written before the refusal would show.
        Color out{0.25f, 0.5f, 0.75f, 0.125f};
        EXPECT_FALSE(Color::FromHex(text, out)) << text;
        EXPECT_EQ(out, Color(0.25f, 0.5f, 0.75f, 0.125f)) << text;
    }
    Color out = Color::White();
    EXPECT_FALSE(Color::FromHex(nullptr, out));
    EXPECT_EQ(out, Color::White());
}

TEST(Saturate, ToIntNeverOverflows) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int want;
    };
    // Casting an out-of-range double to int is undefined behaviour, so the limits must be checked
    // before the cast. Within range the fraction is cut towards zero: 3.99 gives 3, -3.99 gives
    // -3.
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {3.99, 3},
        {-3.99, -3},
        {-0.0, 0},
        {0.5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturateToInt(c.v), c.want) << c.v;
}

TEST(Saturate, ToInt64NeverOverflows) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        long long want;
    };
    // LLONG_MAX has no exact double and rounds up to 2^63, so a check for v > LLONG_MAX would let
    // 2^63 through to an undefined cast. The lower limit, -2^63, is exact.
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, LLONG_MAX},
        {-inf, LLONG_MIN},
        {9223372036854775808.0, LLONG_MAX},  // 2^63, the double nearest LLONG_MAX
        {1e19, LLONG_MAX},
        {-9223372036854775808.0, LLONG_MIN},
        {-1e19, LLONG_MIN},
        {4611686018427387904.0, 4611686018427387904LL},
        {-123456789012.7, -123456789012LL},
    };
    for (const Case& c : cases) EXPECT_EQ(SaturateToInt64(c.v), c.want) << c.v;
}

}  // namespace
}  // namespace eng
