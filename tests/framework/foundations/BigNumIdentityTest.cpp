// Every BigNum operation gives bit for bit what the straightforward implementation below gives (the form the
// fast one replaced: every operand normalised, the rounding through the saturating helpers, conversions
// through text and std::pow, CompareTo as a whole subtraction), over a million operand pairs of weights 0 to
// 40: normal and raw values, negatives, zeros, neighbours a float apart and values a rounding apart.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "framework/foundations/BigNum.h"
#include "tests/framework/foundations/FixtureAssets.h"

namespace {

using V = BigNum::Value;

namespace reference {

constexpr float kThousandPow[4] = {1.0f, 1000.0f, 1000000.0f, 1000000000.0f};

int DecimalDigits(int whole) {
    long long n = whole < 0 ? -static_cast<long long>(whole) : whole;
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

long long WholeWeight(float weight) {
    return eng::SaturateToInt64(static_cast<double>(weight));
}

V Sort(float value, float weight) {
    if (value == 0 && weight > 0) return {value, 0};
    for (int guard = 0; weight > 0 && std::fabs(value) < 1 && guard < 64; ++guard) {
        value *= 1000;
        weight -= 1;
    }
    const int digits = DecimalDigits(eng::SaturateToInt(static_cast<double>(value)));
    long long step = (digits - 1) / 3;
    value /= kThousandPow[step];
    while (std::isfinite(value) && std::fabs(value) >= 1000) {
        value /= 1000;
        ++step;
    }
    value = static_cast<float>(std::nearbyint(static_cast<double>(value) * 1e6) / 1e6);
    return {value, static_cast<float>(WholeWeight(weight) + step)};
}

int WholeDistance(float a, float b) {
    return eng::SaturateToInt(std::fabs(static_cast<double>(a) - b));
}

std::string FixedText(double value, int decimals) {
    char buffer[512];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

V Add(const V& left, const V& right) {
    const V l = Sort(left[0], left[1]), r = Sort(right[0], right[1]);
    const int d = WholeDistance(l[1], r[1]);
    if (d > 3) return l[1] > r[1] ? l : r;
    if (l[1] > r[1]) return Sort(l[0] + r[0] / kThousandPow[d], l[1]);
    if (l[1] < r[1]) return Sort(r[0] + l[0] / kThousandPow[d], r[1]);
    return Sort(l[0] + r[0], l[1]);
}

V Subtract(const V& left, const V& right) {
    const V l = Sort(left[0], left[1]), r = Sort(right[0], right[1]);
    const int d = WholeDistance(l[1], r[1]);
    if (d >= 4) return l[1] > r[1] ? l : V{-r[0], r[1]};
    if (l[1] > r[1]) return Sort(l[0] - r[0] / kThousandPow[d], l[1]);
    if (l[1] < r[1]) return Sort(l[0] / kThousandPow[d] - r[0], r[1]);
    V result = Sort(l[0] * 1000000.0f - r[0] * 1000000.0f, l[1] - 2);
    while (result[1] < 0) {
        result[0] /= 1000;
        result[1] += 1;
    }
    return result;
}

V Multiply(const V& left, const V& right) {
    const float x = left[0] * right[0];
    if (x == 0) return {0, 0};
    return Sort(x, left[1] + right[1]);
}

V Divide(const V& left, const V& right) {
    const long long d = eng::SaturateToInt64(static_cast<double>(left[1]) - right[1]);
    if (d < -3 || left[0] == 0 || right[0] == 0) return {0, 0};
    float divisor = right[0];
    float divisorWeight = right[1];
    if (d < 0) {
        divisor *= kThousandPow[-d];
        divisorWeight -= static_cast<float>(-d);
    }
    return Sort(left[0] / divisor, static_cast<float>(WholeWeight(left[1])) - divisorWeight);
}

float CompareTo(const V& left, const V& right) {
    return Subtract(left, right)[0];
}

V DoubleToArr(double value) {
    const std::string text = FixedText(value, BigNum::keepDigit);
    const char* point = std::strchr(text.c_str(), '.');
    const long long position = point ? point - text.c_str() : -1;
    const long long p = (position - 1) / 3;
    return {static_cast<float>(value / std::pow(1000.0, static_cast<double>(p))), static_cast<float>(p)};
}

float ArrToFloat(const V& value) {
    return value[0] * static_cast<float>(std::pow(1000.0, static_cast<double>(value[1])));
}

std::string ShowNumber(const V& value) {
    return value[1] > 0 ? FixedText(value[0], 3)
                        : std::to_string(eng::SaturateToInt(static_cast<double>(value[0])));
}

}  // namespace reference

bool Same(const V& a, const V& b) {
    return std::bit_cast<uint32_t>(a[0]) == std::bit_cast<uint32_t>(b[0]) &&
           std::bit_cast<uint32_t>(a[1]) == std::bit_cast<uint32_t>(b[1]);
}
bool Same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (a != a && b != b);
}
int Sign(float x) {
    return (x > 0) - (x < 0);
}
std::string Text(const V& v) {
    return "{" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + "}";
}

// Operands of many shapes: normal values, raw ones (mantissas far outside 1..1000, fractional weights),
// negatives, zeros; the right operand is often the left one's neighbour or a rounding away from it.
class Operands {
  public:
    explicit Operands(uint32_t seed) : rng_(seed) {}
    V One() {
        const float w = static_cast<float>(std::uniform_int_distribution<int>(0, 40)(rng_));
        switch (std::uniform_int_distribution<int>(0, 9)(rng_)) {
            case 0:
                return {Mantissa() * 1e-4f, w};  // raw: small
            case 1:
                return {Mantissa() * 1e5f, w};  // raw: large
            case 2:
                return {0, w};
            case 3:
                return {-Mantissa(), w};
            case 4:
                return {Mantissa(), w + 0.5f};  // a fractional weight
            case 5:
                return {std::uniform_real_distribution<float>(1, 16)(rng_), w};  // below 16: rounding matters
            default:
                return BigNum::Sort(Mantissa(), w);
        }
    }
    V Near(const V& v) {
        switch (std::uniform_int_distribution<int>(0, 5)(rng_)) {
            case 0:
                return {std::nextafter(v[0], 2000.0f), v[1]};
            case 1:
                return {std::nextafter(v[0], -2000.0f), v[1]};
            case 2:
                return {v[0] * 1000, v[1] - 1};  // the same value a weight lower
            case 3:
                return {v[0] + 1e-6f, v[1]};
            default:
                return One();
        }
    }
    double Double() {
        const double m = std::uniform_real_distribution<double>(-1, 1)(rng_);
        const int e = std::uniform_int_distribution<int>(-8, 120)(rng_);
        switch (std::uniform_int_distribution<int>(0, 5)(rng_)) {
            case 0: {  // just below a power of ten, where printing rounds up to it
                const double p = std::pow(10.0, std::uniform_int_distribution<int>(0, 20)(rng_));
                return p - std::uniform_int_distribution<int>(0, 12)(rng_) * 1e-7 * (p < 1e9 ? 1 : p / 1e9);
            }
            case 1:
                return std::round(m * 1e6) * std::pow(10.0, std::uniform_int_distribution<int>(-6, 12)(rng_));
            default:
                return m * std::pow(10.0, e);
        }
    }

  private:
    float Mantissa() { return std::uniform_real_distribution<float>(1, 1000)(rng_); }
    std::mt19937 rng_;
};

TEST(BigNumIdentity, EveryOperationGivesTheReferenceBits) {
    Operands gen(20261226);
    int failures = 0;
    auto check = [&](bool ok, const char* op, const V& a, const V& b) {
        if (ok || ++failures > 10) return;
        ADD_FAILURE() << op << " " << Text(a) << ", " << Text(b);
    };
    for (int i = 0; i < 1000000; ++i) {
        const V a = gen.One();
        const V b = gen.Near(a);
        check(Same(BigNum::Sort(a[0], a[1]), reference::Sort(a[0], a[1])), "Sort", a, b);
        check(Same(BigNum::Add(a, b), reference::Add(a, b)), "Add", a, b);
        check(Same(BigNum::Subtract(a, b), reference::Subtract(a, b)), "Subtract", a, b);
        check(Same(BigNum::Subtract(b, a), reference::Subtract(b, a)), "Subtract", b, a);
        check(Same(BigNum::Multiply(a, b), reference::Multiply(a, b)), "Multiply", a, b);
        if (b[0] != 0) check(Same(BigNum::Divide(a, b), reference::Divide(a, b)), "Divide", a, b);
        check(Sign(BigNum::CompareTo(a, b)) == Sign(reference::CompareTo(a, b)), "CompareTo", a, b);
        check(Same(BigNum::ArrToFloat(a), reference::ArrToFloat(a)), "ArrToFloat", a, b);
        const double d = gen.Double();
        check(Same(BigNum::DoubleToArr(d), reference::DoubleToArr(d)), "DoubleToArr",
              {static_cast<float>(d), 0}, a);
    }
    EXPECT_EQ(failures, 0);
}

// Values a float apart, or a rounding apart, compare as the subtraction's rounding says: some of them equal.
TEST(BigNumIdentity, NearEqualValuesCompareAsTheSubtractionRoundsThem) {
    struct Case {
        V left, right;
        int sign;
    } cases[] = {
        {{536.871582f, 4}, {536.871521f, 4}, 0},  // a float apart, but x 10^6 they round to one float: equal
        {{1, 1}, {999.99994f, 0}, 1},
        {{500, 3}, {std::nextafter(500.0f, 0.0f), 3}, 1},  // a float apart at one weight: told apart
        {{1.000001f, 2}, {1, 2}, 1},
        {{1500, 0}, {1.5f, 1}, 0},
        {{1, 1}, {999.99f, 0}, 1},
        {{1, 5}, {999.99994f, 4}, 1},  // the closest a weight apart: still told apart
        {{-1, 3}, {-999.99994f, 2}, -1},
        {{1.0000001f, 8}, {15.9999999f, 8}, -1},  // below 16 at one weight: the rounded mantissas decide
        {{3.0000002f, 6}, {3, 6}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.left) + " vs " + Text(c.right));
        EXPECT_EQ(Sign(BigNum::CompareTo(c.left, c.right)), c.sign);
        EXPECT_EQ(Sign(BigNum::CompareTo(c.left, c.right)), Sign(reference::CompareTo(c.left, c.right)));
        EXPECT_EQ(Sign(BigNum::CompareTo(c.right, c.left)), -c.sign);
    }
}

// The game's own values, weights 0 to 8: mantissas below 16 (rounded or not), a few a weight apart at the
// edges of the range, and signs mixed, compared with every other weight.
TEST(BigNumIdentity, SmallWeightsCompareAsTheSubtraction) {
    std::mt19937 rng(8);
    auto one = [&] {
        const float w = static_cast<float>(std::uniform_int_distribution<int>(0, 8)(rng));
        const float sign = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? -1.0f : 1.0f;
        switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
            case 0:
                return V{sign * std::uniform_real_distribution<float>(1, 16)(rng), w};
            case 1:
                return BigNum::Sort(sign * std::uniform_real_distribution<float>(1, 16)(rng), w);
            case 2:
                return V{sign * (std::uniform_int_distribution<int>(0, 1)(rng) ? 1.0f : 999.99994f), w};
            default:
                return BigNum::Sort(sign * std::uniform_real_distribution<float>(1, 999)(rng), w);
        }
    };
    int failures = 0;
    for (int i = 0; i < 300000 && failures < 10; ++i) {
        const V a = one(), b = one();
        if (Sign(BigNum::CompareTo(a, b)) != Sign(reference::CompareTo(a, b))) {
            ++failures;
            ADD_FAILURE() << "CompareTo " << Text(a) << ", " << Text(b);
        }
    }
}

TEST(BigNumIdentity, ShowGivesTheReferenceText) {
    FixtureAssets assets;
    BigNum::LoadData();
    Operands gen(7);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; ++i) {
        V v = gen.One();
        v[1] = std::fmod(v[1], 9.0f);  // the weights with marks, and the whole numbers of weight 0
        const std::string shown = BigNum::Show(v);
        const std::string expected = reference::ShowNumber(v);
        if (shown.compare(0, expected.size(), expected) != 0) {
            ++failures;
            ADD_FAILURE() << Text(v) << " shows " << shown << ", want " << expected << "...";
        }
    }
}

}  // namespace
