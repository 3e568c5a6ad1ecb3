#include "framework/foundations/BigNum.h"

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

int DecimalDigits(int whole) {
    long long n = whole < 0 ? -static_cast<long long>(whole) : whole;
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Whole part of a float weight, saturating (NaN gives 0).
long long WholeWeight(float weight) { return eng::SaturateToInt64(static_cast<double>(weight)); }

using RoundFn = float (*)(float);

BigNum::Value Normalise(float value, float weight, RoundFn round) {
    // Zero counts its weight down to 0; done at once, since a weight of 2^24 or more would never count down.
    if (value == 0 && weight > 0) return {value, 0};
    // A non-zero value reaches 1 within 16 steps; the guard only bounds the loop.
    for (int guard = 0; weight > 0 && std::fabs(value) < 1 && guard < 64; ++guard) {
        value *= 1000;
        weight -= 1;
    }
    const int digits = DecimalDigits(eng::SaturateToInt(static_cast<double>(value)));
    long long step = (digits - 1) / 3;
    value /= kThousandPow[step];
    // The whole part saturates at 10 digits, so raw values of 10^12 and more still have 1000 or more left.
    while (std::isfinite(value) && std::fabs(value) >= 1000) {
        value /= 1000;
        ++step;
    }
    value = round(value);
    return {value, static_cast<float>(WholeWeight(weight) + step)};
}

BigNum::Value Normalise(float value, float weight) { return Normalise(value, weight, &BigNum::RoundKeepDigit); }

int WholeDistance(float a, float b) { return eng::SaturateToInt(std::fabs(static_cast<double>(a) - b)); }

// Fixed-point text with the given decimals, as "%.*f" prints it (std::to_chars promises the same digits).
std::string FixedText(double value, int decimals) {
    char buffer[512];  // the largest double has 309 digits before the point
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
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

const std::map<int, Conversion>& BigNum::Marks() { return MarkTable(); }

float BigNum::RoundKeepDigit(float value) {
    // value x 10^6 is exact in a double (24 + 20 bits), so the integer nearest to it, ties to even, is the one
    // "%.6f" prints. Dividing back in double and narrowing cannot round twice wrongly: r / 10^6 is never closer
    // than 2^-40 relative to a float midpoint unless it is one exactly, which the double then holds exactly.
    const double r = std::nearbyint(static_cast<double>(value) * 1e6);
    return static_cast<float>(r / 1e6);
}

float BigNum::RoundKeepDigitByText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", keepDigit, static_cast<double>(value));
    return std::strtof(text, nullptr);
}

BigNum::Value BigNum::Sort(float value, float weight) { return Normalise(value, weight); }

BigNum::Value BigNum::SortByText(float value, float weight) {
    return Normalise(value, weight, &BigNum::RoundKeepDigitByText);
}

BigNum::Value BigNum::Add(const Value& left, const Value& right) {
    const Value l = Sort(left[0], left[1]);
    const Value r = Sort(right[0], right[1]);
    const int d = WholeDistance(l[1], r[1]);
    if (d > 3) return l[1] > r[1] ? l : r;
    if (l[1] > r[1]) return Sort(l[0] + r[0] / kThousandPow[d], l[1]);
    if (l[1] < r[1]) return Sort(r[0] + l[0] / kThousandPow[d], r[1]);
    return Sort(l[0] + r[0], l[1]);
}

BigNum::Value BigNum::Add(const Value& left, float right) { return Add(left, Value{right, 0}); }

BigNum::Value BigNum::Subtract(const Value& left, const Value& right) {
    const Value l = Sort(left[0], left[1]);
    const Value r = Sort(right[0], right[1]);
    const int d = WholeDistance(l[1], r[1]);
    if (d >= 4) return l[1] > r[1] ? l : Value{-r[0], r[1]};
    if (l[1] > r[1]) return Sort(l[0] - r[0] / kThousandPow[d], l[1]);
    if (l[1] < r[1]) return Sort(l[0] / kThousandPow[d] - r[0], r[1]);
    // Equal weights: six more decimals of the difference survive two weights lower.
    Value result = Sort(l[0] * 1000000.0f - r[0] * 1000000.0f, l[1] - 2);
    while (result[1] < 0) {
        result[0] /= 1000;
        result[1] += 1;
    }
    return result;
}

BigNum::Value BigNum::Multiply(const Value& left, const Value& right) {
    const float x = left[0] * right[0];
    if (x == 0) return {0, 0};
    return Sort(x, left[1] + right[1]);
}

BigNum::Value BigNum::Multiply(const Value& left, float right) { return Multiply(left, Value{right, 0}); }

BigNum::Value BigNum::Divide(const Value& left, const Value& right) {
    const long long d = eng::SaturateToInt64(static_cast<double>(left[1]) - right[1]);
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
    return Sort(left[0] / divisor, static_cast<float>(WholeWeight(left[1])) - divisorWeight);
}

BigNum::Value BigNum::Divide(const Value& left, float right) { return Divide(left, Value{right, 0}); }

float BigNum::CompareTo(const Value& left, const Value& right) { return Subtract(left, right)[0]; }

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

BigNum::Value BigNum::DoubleToArr(double value) {
    const std::string text = FixedText(value, keepDigit);
    const char* point = std::strchr(text.c_str(), '.');
    const long long position = point ? point - text.c_str() : -1;
    const long long p = (position - 1) / 3;
    return {static_cast<float>(value / std::pow(1000.0, static_cast<double>(p))), static_cast<float>(p)};
}

float BigNum::ArrToFloat(const Value& value) {
    return value[0] * static_cast<float>(std::pow(1000.0, static_cast<double>(value[1])));
}

std::string BigNum::Show(const Value& value) {
    const int weight = eng::SaturateToInt(static_cast<double>(value[1]));
    const auto& marks = MarkTable();
    const auto mark = marks.find(weight);
    std::string number = value[1] > 0 ? FixedText(value[0], 3)
                                       : std::to_string(eng::SaturateToInt(static_cast<double>(value[0])));
    if (mark != marks.end()) return number + mark->second.mark;
    if (weight != 0) number = FixedText(value[0], 3) + "e" + std::to_string(3LL * weight);
    if (ReportedWeights().insert(weight).second)
        eng::log::Error("BigNum::Show: Data/count has no unit mark for weight " + std::to_string(weight) +
                        "; showing \"" + number + "\"");
    return number;
}
