#pragma once
// Large numbers as {mantissa, weight} on 32-bit floats: value = mantissa x 1000^weight. Saved as a float
// array of length 2. Normal form: weight a whole number >= 0; above weight 0 the mantissa's size is in [1,
// 1000); at weight 0 any size below 1000; the mantissa rounded to keepDigit decimals. Operations never change
// their operands (Sqrt excepted, which works in place).
#include <array>
#include <map>
#include <string>

#include "framework/foundations/ConfigError.h"
#include "framework/foundations/Conversion.h"

class BigNum {
  public:
    using Value = std::array<float, 2>;

    // Decimal places kept by normalising and by DoubleToArr.
    static constexpr int keepDigit = 6;

    // Reads the unit marks from "Data/count" (by Conversion.parm). Throws ConfigError on a bad or duplicate
    // row.
    static void LoadData();
    static const std::map<int, Conversion>& Marks();

    // Normalises a raw mantissa and weight.
    static Value Sort(float value, float weight);

    static Value Add(const Value& left, const Value& right);
    static Value Add(const Value& left, float right);
    static Value Subtract(const Value& left, const Value& right);
    static Value Multiply(const Value& left, const Value& right);
    static Value Multiply(const Value& left, float right);
    // A zero divisor gives {0, 0} (and logs an error).
    static Value Divide(const Value& left, const Value& right);
    static Value Divide(const Value& left, float right);
    // The mantissa of left - right: above 0 left is larger, 0 equal, below 0 smaller. Only the sign means
    // anything.
    static float CompareTo(const Value& left, const Value& right);
    // Square root in place (not normalised); returns value.
    static Value& Sqrt(Value& value);

    // A double as a value, not normalised.
    static Value DoubleToArr(double value);
    // mantissa x 1000^weight in float arithmetic (infinite past the float range).
    static float ArrToFloat(const Value& value);
    // "1.500K"-style text: 3 decimals and the unit mark above weight 0, the whole part and the weight-0 mark
    // at 0. A weight without a mark shows as mantissa "e" 3 x weight ("1.500e21") and is logged once per
    // weight.
    static std::string Show(const Value& value);

    // Rounds to keepDigit decimals exactly as printing "%.6f" and reading the text back would (the reference
    // form, RoundKeepDigitByText, is kept for tests and benchmarks).
    static float RoundKeepDigit(float value);
    static float RoundKeepDigitByText(float value);
    // Sort with the text round trip in place of RoundKeepDigit (reference for tests and benchmarks).
    static Value SortByText(float value, float weight);
};
