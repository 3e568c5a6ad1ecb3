/*
 * Tests the {index:format} text formatter with tables of pattern, arguments and expected text. The
 * tables go through ExpectAll, which calls FormatArgs and names the pattern on a mismatch; Format
 * is the front end that takes plain C++ values. A faulty pattern must still give readable output,
 * with a warning that a LogCapture counts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

struct Case {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* want;
};

void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(FormatArgs(c.pattern, c.args), c.want) << c.pattern;
}

TEST(Format, Integers) {
    // The width after D counts digits without the minus sign, so -5 with D3 is -005. The extremes
    // rule out shortcuts: LLONG_MIN cannot be negated in 64 bits, and LLONG_MAX with F2 would end
    // in 808 if it went through a double.
    ExpectAll({
        {"{0}", {5LL}, "5"},
        {"{0:D2}", {5LL}, "05"},
        {"{0:d2}", {5LL}, "05"},
        {"{0:D2}", {123LL}, "123"},
        {"{0:D3}", {-5LL}, "-005"},
        {"{0:D}", {-5LL}, "-5"},
        {"{0:D2}:{1:D2}:{2:D2}", {1LL, 2LL, 3LL}, "01:02:03"},
        {"{0:D20}", {LLONG_MIN}, "-09223372036854775808"},
        {"{0:F3}", {3LL}, "3.000"},
        {"{0:F}", {3LL}, "3.00"},
        {"{0:F2}", {LLONG_MAX}, "9223372036854775807.00"},
        {"{0:N0}", {1234567LL}, "1,234,567"},
        {"{0:N0}", {-1234567LL}, "-1,234,567"},
        {"{0:N0}", {999LL}, "999"},
        {"{0:N0}", {1000LL}, "1,000"},
        {"{0:N}", {1000LL}, "1,000.00"},
    });
}

TEST(Format, DoublesInAPlainHolePrintShortest) {
    const double inf = std::numeric_limits<double>::infinity();
    // A plain hole uses the fewest digits that read back as the same double. Exponents appear at
    // 1E+15 and at 1E-05, with at least two exponent digits. Negative zero loses its sign, and F2
    // has no effect on infinity.
    ExpectAll({
        {"{0}", {0.5}, "0.5"},
        {"{0}", {3.0}, "3"},
        {"{0}", {-2.5}, "-2.5"},
        {"{0}", {0.1 + 0.2}, "0.30000000000000004"},
        {"{0}", {123456789012345.0}, "123456789012345"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {1.5e300}, "1.5E+300"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {-1.25e-7}, "-1.25E-07"},
        {"{0}", {1000.0}, "1000"},
        {"{0}", {-0.0}, "0"},
        {"{0}", {std::nan("")}, "NaN"},
        {"{0}", {inf}, "Infinity"},
        {"{0:F2}", {-inf}, "-Infinity"},
    });
}

TEST(Format, DoublesWithNumberFormats) {
    // Rounding must look at the exact value: 0.49999999999999994 stays 0, though adding 0.5 in
    // double arithmetic would reach 1. D rounds to a whole number first, a result of zero drops
    // its minus sign, and -999.96 with N1 gains a digit before grouping, giving -1,000.0.
    ExpectAll({
        {"{0:F1}", {2.25}, "2.3"},  // exactly halfway: away from zero
        {"{0:F1}", {-2.25}, "-2.3"},
        {"{0:F2}", {0.125}, "0.13"},
        {"{0:F0}", {2.5}, "3"},
        {"{0:F0}", {0.49999999999999994}, "0"},
        {"{0:F1}", {0.05}, "0.1"},
        {"{0:F3}", {1.0 / 3}, "0.333"},
        {"{0:f2}", {12.0}, "12.00"},
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:D2}", {5.6}, "06"},
        {"{0:D2}", {2.5}, "03"},
        {"{0:D2}", {-0.4}, "00"},
        {"{0:D3}", {-7.2}, "-007"},
        {"{0:N0}", {1234567.5}, "1,234,568"},
        {"{0:N2}", {1234567.891}, "1,234,567.89"},
        {"{0:N1}", {-999.96}, "-1,000.0"},
        {"{0:N0}", {-0.4}, "0"},
    });
}

TEST(Format, CustomPatterns) {
    // A 0 forces a digit and a # prints one only if needed, so 2.0 with 0.## is 2 and 0.5 with #.0
    // is .5.
    ExpectAll({
        {"{0:0.0}ms({1:0.}f/s)", {16.666, 59.6}, "16.7ms(60f/s)"},
        {"{0:00}", {5LL}, "05"},
        {"{0:#,##0.00}", {1234.5}, "1,234.50"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:0.##}", {2.0}, "2"},
        {"{0:#.0}", {0.5}, ".5"},
    });
}

TEST(Format, FloatsPrintAsTheirShortText) {
    // Widened to double, 0.1f would print as 0.10000000149011612, so the shortest text has to be
    // found for the float itself.
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0}", 16777216.0f), "16777216");
    EXPECT_EQ(Format("{0}", 1.234567e-3f), "0.001234567");
    EXPECT_EQ(Format("{0:F2}", 3.4f), "3.40");
    EXPECT_EQ(Format("{0}", std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(Format, TextsAndMixedArguments) {
    // Number formats leave text unchanged, a hole may be repeated, and arguments that no hole uses
    // are ignored.
    ExpectAll({
        {"{0:D2}", {std::string("ab")}, "ab"},
        {"{0:F1}", {std::string("x")}, "x"},
        {"{1}{0}", {std::string("a"), std::string("b")}, "ba"},
        {"等级{0}，收益x{1}", {5LL, 1.5}, "等级5，收益x1.5"},
        {"{0}{0}", {7LL}, "77"},
        {"", {}, ""},
        {"no holes", {1LL}, "no holes"},
    });
    EXPECT_EQ(Format("{0}/{1}/{2}/{3}", 1u, size_t{2}, std::string_view("3"), "4"), "1/2/3/4");
}

TEST(Format, Braces) {
    // Doubled braces stand for one, so {{{0}}} reads as a literal {, the hole {0} and a literal }.
    ExpectAll({
        {"{{0}}", {5LL}, "{0}"},
        {"a}}b{{", {}, "a}b{"},
        {"{{{0}}}", {7LL}, "{7}"},
    });
}

TEST(Format, BadHolesStayAsWrittenAndWarnOnce) {
    LogCapture capture;
    ExpectAll({
        {"{1}", {5LL}, "{1}"},
        {"{0} {2:D2}", {5LL}, "5 {2:D2}"},
        {"{0}", {}, "{0}"},
        {"{x}", {5LL}, "{x}"},
        {"{}", {5LL}, "{}"},
        {"{-1}", {5LL}, "{-1}"},
        {"{0", {5LL}, "{0"},
        {"tail {0:D2", {5LL}, "tail {0:D2"},
        {"a}b", {}, "a}b"},
        {"{99999999999999999999999}", {5LL}, "{99999999999999999999999}"},
    });
    // One warning for each of the ten rows, the stray } in a}b included.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 10);
    EXPECT_TRUE(capture.Contains("{2:D2}"));
    // The same faulty pattern again is not logged again.
    EXPECT_EQ(FormatArgs("{1}", {5LL}), "{1}");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 10);
}

TEST(Format, UnknownFormatsPrintThePlainValueAndWarn) {
    LogCapture capture;
    ExpectAll({
        {"{0:Q}", {5LL}, "5"},
        {"{0:D100}", {5LL}, "5"},
        {"{0:F-1}", {0.5}, "0.5"},
        {"{0:G5}", {0.5}, "0.5"},
    });
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    // 99 is the largest width accepted; D100 above already falls back to the plain value.
    EXPECT_EQ(FormatArgs("{0:D99}", {5LL}), std::string(98, '0') + "5");
}

}  // namespace
}  // namespace eng
