/*
 * Strict parsers for numbers held as text: each returns either a complete result or nothing, never
 * the part that could be read. The lists and ParseBigNum cut the text with Split and give each
 * piece to ParseInt or ParseFloat.
 */
#include "framework/foundations/TextParse.h"

#include <charconv>
#include <cmath>

std::optional<int> TextParse::ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12a", " 12" and "+12" are refused, and so is a number too
    // large for int.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> TextParse::ParseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", hence the check for a finite value.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<BigNum::Value> TextParse::ParseBigNum(std::string_view text) {
    const auto parts = Split(text);
    if (parts.size() != 2) return std::nullopt;
    const auto mantissa = ParseFloat(parts[0]);
    const auto weight = ParseFloat(parts[1]);
    // The weight must be a whole number from 0 up; the mantissa may be negative.
    if (!mantissa || !weight || *weight < 0 || *weight != std::trunc(*weight)) return std::nullopt;
    return BigNum::Value{*mantissa, *weight};
}

std::optional<std::vector<int>> TextParse::ParseIntList(std::string_view text) {
    std::vector<int> values;
    // Split gives one empty piece for an empty text, so "" is refused and not read as an empty
    // list.
    for (const auto part : Split(text)) {
        const auto value = ParseInt(part);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::optional<std::vector<float>> TextParse::ParseFloatList(std::string_view text) {
    std::vector<float> values;
    for (const auto part : Split(text)) {
        const auto value = ParseFloat(part);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// The parts are views into the caller's text and must not outlive it. N separators give N + 1
// parts, empty ones included.
std::vector<std::string_view> TextParse::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        parts.push_back(text.substr(0, end));
    parts.push_back(text);
    return parts;
}
