#pragma once
// Numbers in configuration texts (global settings, big numbers written as text): strict, no spaces, nothing
// after the number. "#" separates the entries of a list; a big number is "mantissa#weight".
#include <optional>
#include <string_view>
#include <vector>

#include "framework/foundations/BigNum.h"

class TextParse {
  public:
    // "-12", "600": a 32-bit whole number.
    static std::optional<int> ParseInt(std::string_view text);
    // "1.5", "2", "-0.25", "1e3": a finite float.
    static std::optional<float> ParseFloat(std::string_view text);
    // "1.5#2": two decimal numbers, the weight a whole number of 0 or more. Not normalised.
    static std::optional<BigNum::Value> ParseBigNum(std::string_view text);
    // "1#2#3": at least one entry, each a whole number.
    static std::optional<std::vector<int>> ParseIntList(std::string_view text);
    static std::optional<std::vector<float>> ParseFloatList(std::string_view text);
    // The entries between "#" ("a##b" has an empty middle entry).
    static std::vector<std::string_view> Split(std::string_view text, char separator = '#');
};
