#include "framework/foundations/BigNum.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "framework/foundations/TableReader.h"

namespace {

std::map<int, Conversion>& MarkTable() {
    static std::map<int, Conversion> marks;
    return marks;
}

// Weights already reported as having no mark, so a redraw every frame logs once.
std::set<int>& ReportedWeights() {
    static std::set<int> reported;
    return reported;
}

// 1000^n as floats, exact for n <= 3.
constexpr float kThousandPow[4] = {1.0f, 1000.0f, 1000000.0f, 1000000000.0f};

// 1000^n as doubles for every n a double reaches, each exactly what std::pow(1000.0, n) gives (made by it
// once), so the conversions read a table instead of calling pow.
constexpr int kMaxDoubleWeight = 102;
const double* ThousandPowers() {
    static const auto table = [] {
        std::array<double, kMaxDoubleWeight + 1> t{};
        for (int n = 0; n <= kMaxDoubleWeight; ++n) t[n] = std::pow(1000.0, static_cast<double>(n));
        return t;
    }();
    return table.data();
}
double ThousandPow(double n) {
    if (n >= 0 && n <= kMaxDoubleWeight && n == static_cast<int>(n))
        return ThousandPowers()[static_cast<int>(n)];
    return std::pow(1000.0, n);
}

// The saturating conversions of engine/base/Math, inlined for the hot paths.
inline int ToIntSaturating(double v) {
    if (v != v) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
inline long long ToInt64Saturating(double v) {
    if (v != v) return 0;
    if (v >= 9223372036854775808.0) return 9223372036854775807LL;
    if (v <= -9223372036854775808.0) return -9223372036854775807LL - 1;
    return static_cast<long long>(v);
}

inline int DecimalDigits(int whole) {
    const long long n = whole < 0 ? -static_cast<long long>(whole) : whole;
    if (n < 10) return 1;
    if (n < 100) return 2;
    if (n < 1000) return 3;
    int digits = 4;
    for (long long t = 10000; n >= t && digits < 10; t *= 10) ++digits;
    return digits;
}

// Whole part of a float weight, saturating (NaN gives 0).
inline long long WholeWeight(float weight) {
    return ToInt64Saturating(static_cast<double>(weight));
}

// The fast rounding (see RoundKeepDigit), inline.
inline float RoundSix(float value) {
    const double r = std::nearbyint(static_cast<double>(value) * 1e6);
    return static_cast<float>(r / 1e6);
}

// A value that normalising leaves exactly as it is: a whole weight in the float's exact range and a mantissa
// of size 16 .. 1000. From 16 up a float's spacing (2^-19 or more) is wider than twice the rounding's half
// step of 5 x 10^-7, so rounding to six decimals gives the same float back.
inline bool IsNormalAsIs(float value, float weight) {
    const float a = std::fabs(value);
    return a >= 16 && a < 1000 && weight >= 0 && weight < 16777216.0f &&
           static_cast<float>(static_cast<int>(weight)) == weight;
}

// A value whose normal form keeps its weight and has a mantissa of the same sign and size 1 .. 1000: a whole
// weight in the float's exact range and a mantissa of size 1 .. 1000.
inline bool IsNormalInSize(float value, float weight) {
    const float a = std::fabs(value);
    return a >= 1 && a < 1000 && weight >= 0 && weight < 16777216.0f &&
           static_cast<float>(static_cast<int>(weight)) == weight;
}

template <float (*Round)(float)>
inline BigNum::Value Normalise(float value, float weight) {
    if (IsNormalAsIs(value, weight)) return {value, weight};
    // Zero counts its weight down to 0; done at once, since a weight of 2^24 or more would never count down.
    if (value == 0 && weight > 0) return {value, 0};
    // A non-zero value reaches 1 within 16 steps; the guard only bounds the loop.
    for (int guard = 0; weight > 0 && std::fabs(value) < 1 && guard < 64; ++guard) {
        value *= 1000;
        weight -= 1;
    }
    const int digits = DecimalDigits(ToIntSaturating(static_cast<double>(value)));
    long long step = (digits - 1) / 3;
    value /= kThousandPow[step];
    // The whole part saturates at 10 digits, so raw values of 10^12 and more still have 1000 or more left.
    while (std::isfinite(value) && std::fabs(value) >= 1000) {
        value /= 1000;
        ++step;
    }
    value = Round(value);
    return {value, static_cast<float>(WholeWeight(weight) + step)};
}

inline BigNum::Value Normalise(float value, float weight) {
    return Normalise<&RoundSix>(value, weight);
}

inline int WholeDistance(float a, float b) {
    return ToIntSaturating(std::fabs(static_cast<double>(a) - b));
}

// The fixed-point text "%.3f" gives, for sizes whose thousandths fit a long long exactly: value x 1000 is
// exact in a double (24 + 10 bits), so the nearest integer, ties to even, is the one printing would show.
// Writes it ending at end; returns the first character, or nullptr when the value is too large or not finite.
char* Fixed3(char* end, float value) {
    const double a = std::fabs(static_cast<double>(value));
    if (!(a < 1e12)) return nullptr;
    const long long k = static_cast<long long>(std::nearbyint(a * 1000));
    char* p = end;
    long long frac = k % 1000, whole = k / 1000;
    for (int i = 0; i < 3; ++i, frac /= 10) *--p = static_cast<char>('0' + frac % 10);
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (std::signbit(value)) *--p = '-';
    return p;
}

// Fixed-point text with the given decimals, as "%.*f" prints it (std::to_chars promises the same digits).
std::string FixedText(double value, int decimals) {
    char buffer[512];  // the largest double has 309 digits before the point
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

}  // namespace

void BigNum::LoadData() {
    std::map<int, Conversion> marks;
    for (auto& row : TableReader::Read<Conversion>("Data/count")) {
        if (!marks.emplace(row.record.parm, row.record).second)
            throw ConfigError(TableReader::FileName("Data/count"), row.line,
                              "a second unit mark for weight " + std::to_string(row.record.parm));
    }
    MarkTable() = std::move(marks);
    ReportedWeights().clear();
}

const std::map<int, Conversion>& BigNum::Marks() {
    return MarkTable();
}

float BigNum::RoundKeepDigit(float value) {
    // value x 10^6 is exact in a double (24 + 20 bits), so the integer nearest to it, ties to even, is the
    // one
    // "%.6f" prints. Dividing back in double and narrowing cannot round twice wrongly: r / 10^6 is never
    // closer than 2^-40 relative to a float midpoint unless it is one exactly, which the double then holds
    // exactly.
    return RoundSix(value);
}

float BigNum::RoundKeepDigitByText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", keepDigit, static_cast<double>(value));
    return std::strtof(text, nullptr);
}

BigNum::Value BigNum::Sort(float value, float weight) {
    return Normalise(value, weight);
}

namespace {
// Normalised operands, skipping the work for values that are normal as they stand.
inline BigNum::Value Sorted(const BigNum::Value& v) {
    return Normalise(v[0], v[1]);
}
}  // namespace

BigNum::Value BigNum::SortByText(float value, float weight) {
    return Normalise<&BigNum::RoundKeepDigitByText>(value, weight);
}

BigNum::Value BigNum::Add(const Value& left, const Value& right) {
    const Value l = Sorted(left);
    const Value r = Sorted(right);
    const int d = WholeDistance(l[1], r[1]);
    if (d > 3) return l[1] > r[1] ? l : r;
    if (l[1] > r[1]) return Normalise(l[0] + r[0] / kThousandPow[d], l[1]);
    if (l[1] < r[1]) return Normalise(r[0] + l[0] / kThousandPow[d], r[1]);
    return Normalise(l[0] + r[0], l[1]);
}

BigNum::Value BigNum::Add(const Value& left, float right) {
    return Add(left, Value{right, 0});
}

BigNum::Value BigNum::Subtract(const Value& left, const Value& right) {
    const Value l = Sorted(left);
    const Value r = Sorted(right);
    const int d = WholeDistance(l[1], r[1]);
    if (d >= 4) return l[1] > r[1] ? l : Value{-r[0], r[1]};
    if (l[1] > r[1]) return Normalise(l[0] - r[0] / kThousandPow[d], l[1]);
    if (l[1] < r[1]) return Normalise(l[0] / kThousandPow[d] - r[0], r[1]);
    // Equal weights: six more decimals of the difference survive two weights lower.
    Value result = Normalise(l[0] * 1000000.0f - r[0] * 1000000.0f, l[1] - 2);
    while (result[1] < 0) {
        result[0] /= 1000;
        result[1] += 1;
    }
    return result;
}

BigNum::Value BigNum::Multiply(const Value& left, const Value& right) {
    const float x = left[0] * right[0];
    if (x == 0) return {0, 0};
    return Normalise(x, left[1] + right[1]);
}

BigNum::Value BigNum::Multiply(const Value& left, float right) {
    return Multiply(left, Value{right, 0});
}

BigNum::Value BigNum::Divide(const Value& left, const Value& right) {
    const long long d = ToInt64Saturating(static_cast<double>(left[1]) - right[1]);
    if (d < -3 || left[0] == 0) return {0, 0};
    if (right[0] == 0) {
        eng::log::Error("BigNum::Divide: the divisor is zero; the caller must check it (result {0, 0})");
        return {0, 0};
    }
    float divisor = right[0];
    float divisorWeight = right[1];
    if (d < 0) {
        divisor *= kThousandPow[-d];
        divisorWeight -= static_cast<float>(-d);
    }
    return Normalise(left[0] / divisor, static_cast<float>(WholeWeight(left[1])) - divisorWeight);
}

BigNum::Value BigNum::Divide(const Value& left, float right) {
    return Divide(left, Value{right, 0});
}

namespace {
// CompareTo for operands the quick test leaves open: both normalised, tiny, zero or not finite differences
// taking the whole subtraction. Kept out of line so the quick test needs no stack frame.
[[gnu::noinline]] float CompareSorting(const BigNum::Value& left, const BigNum::Value& right) {
    const BigNum::Value l = Sorted(left);
    const BigNum::Value r = Sorted(right);
    const int d = WholeDistance(l[1], r[1]);
    float x;
    if (d >= 4)
        x = l[1] > r[1] ? l[0] : -r[0];
    else if (l[1] > r[1])
        x = l[0] - r[0] / kThousandPow[d];
    else if (l[1] < r[1])
        x = l[0] / kThousandPow[d] - r[0];
    else
        x = l[0] * 1000000.0f - r[0] * 1000000.0f;
    if (std::fabs(x) >= 0.001f && std::fabs(x) < 1e30f) return x;
    return BigNum::Subtract(left, right)[0];
}
}  // namespace

float BigNum::CompareTo(const Value& left, const Value& right) {
    // The sign of the difference Subtract would normalise, without normalising it: normalising a difference
    // of normal values keeps its sign and never makes it 0 unless it is tiny. So the float difference
    // Subtract computes decides, with its rounding (values a rounding apart compare equal, as they always
    // did); tiny, zero or not finite ones take the whole subtraction.
    // Normalising a value of size 1 .. 1000 at a whole weight only rounds its mantissa, which stays in 1 ..
    // 16 or, from 16 up, unchanged. A higher weight then outweighs whatever the lower one holds: the closest
    // case, 1 against 999.99994 a weight lower, still leaves 2^-24, which Subtract carries down the weights
    // without reaching 0.
    if (IsNormalInSize(left[0], left[1]) && IsNormalInSize(right[0], right[1])) {
        const bool lp = left[0] > 0, rp = right[0] > 0;
        if (lp != rp) return lp ? 1.0f : -1.0f;
        if (left[1] != right[1]) return (left[1] > right[1]) == lp ? 1.0f : -1.0f;
        // Equal weights need the difference (of the mantissas x 10^6, as Subtract takes it); below 16 the
        // rounding decides, so those take the whole path.
        if (std::fabs(left[0]) >= 16 && std::fabs(right[0]) >= 16)
            return left[0] * 1000000.0f - right[0] * 1000000.0f;
    }
    return CompareSorting(left, right);
}

BigNum::Value& BigNum::Sqrt(Value& value) {
    value[0] = std::sqrt(value[0]);
    const float h = value[1] / 2;
    if (h != std::trunc(h)) {
        value[1] = std::trunc(h);
        value[0] *= 31.622776f;
    } else {
        value[1] = h;
    }
    return value;
}

namespace {
// The characters before the point of "%.6f" of value (its sign included), or -1 for text without a point.
long long PointPosition(double value) {
    const double a = std::fabs(value);
    // Below 10^15 the digits of the rounded whole part follow from comparisons with powers of ten (exact
    // doubles): printing rounds to a multiple of 10^-6, so only values within 10^-6 below a power can round
    // up to it; those, and larger or not finite values, are printed.
    if (a < 1e15) {
        int digits = 1;
        double power = 10;
        while (a >= power) {
            ++digits;
            power *= 10;
        }
        if (!(power - a > 1e-6 * 2)) {
            const std::string text = FixedText(value, BigNum::keepDigit);
            const char* point = std::strchr(text.c_str(), '.');
            return point ? point - text.c_str() : -1;
        }
        return digits + (std::signbit(value) ? 1 : 0);
    }
    const std::string text = FixedText(value, BigNum::keepDigit);
    const char* point = std::strchr(text.c_str(), '.');
    return point ? point - text.c_str() : -1;
}
}  // namespace

BigNum::Value BigNum::DoubleToArr(double value) {
    const long long p = (PointPosition(value) - 1) / 3;
    return {static_cast<float>(value / ThousandPow(static_cast<double>(p))), static_cast<float>(p)};
}

float BigNum::ArrToFloat(const Value& value) {
    return value[0] * static_cast<float>(ThousandPow(static_cast<double>(value[1])));
}

std::string BigNum::Show(const Value& value) {
    const int weight = ToIntSaturating(static_cast<double>(value[1]));
    const auto& marks = MarkTable();
    const auto mark = marks.find(weight);
    std::string number;
    if (value[1] > 0) {
        // The digits and the mark go into one buffer, so the text is made once (short ones need no
        // allocation).
        char buffer[64];
        char* const end = buffer + 32;
        if (char* first = Fixed3(end, value[0])) {
            if (mark == marks.end()) {
                number.assign(first, end);
            } else {
                const std::string& m = mark->second.mark;
                if (m.size() <= 32) {
                    std::memcpy(end, m.data(), m.size());
                    return std::string(first, end + m.size());
                }
                return std::string(first, end) + m;
            }
        } else {
            number = FixedText(value[0], 3);
        }
    } else {
        number = std::to_string(ToIntSaturating(static_cast<double>(value[0])));
    }
    if (mark != marks.end()) return number.append(mark->second.mark);
    if (weight != 0) number = FixedText(value[0], 3) + "e" + std::to_string(3LL * weight);
    if (ReportedWeights().insert(weight).second)
        eng::log::Error("BigNum::Show: Data/count has no unit mark for weight " + std::to_string(weight) +
                        "; showing \"" + number + "\"");
    return number;
}
