/*
 * Copies the values of one JSON row into typed record fields. Each overload looks its key up
 * through Find, converts the value with one of the helpers below and calls Fail when the
 * conversion refuses it. The helpers report failure by returning false and write their output only
 * on success, while Fail adds the file, line and key to the exception. Find also notes each key
 * asked for, which is what Took answers from later.
 */
#include "framework/foundations/FieldReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "framework/foundations/ConfigError.h"

namespace {

using nlohmann::json;

bool ToInt(const json& v, int& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool ToFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Narrowing can overflow: 1e39 is a valid double but becomes infinity as a float, so the
    // finite test has to look at f and not at d. Whole JSON numbers are accepted too.
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

bool ToText(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

// Applies convert to each element and stops at the first refusal. An empty array is valid and
// gives an empty vector.
template <class T, class Convert>
bool ToVector(const json& v, std::vector<T>& out, Convert convert) {
    if (!v.is_array()) return false;
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        if (!convert(v[i], items[i])) return false;
    // Replaces the target only after every element has converted, so a bad third element does not
    // leave two new ones behind.
    out = std::move(items);
    return true;
}

}  // namespace

FieldReader::FieldReader(const nlohmann::json& row, std::string_view file, int line)
    : row_(row), file_(file), line_(line) {}

const nlohmann::json* FieldReader::Find(const char* key) const {
    // Noted before the lookup, so a key the row lacks counts as asked for as well. Only a view of
    // the key is kept: the caller's text must outlive this reader, as the string literals in the
    // records' Fields methods do.
    taken_.emplace_back(key);
    const auto it = row_.find(key);
    return it == row_.end() ? nullptr : &*it;
}

bool FieldReader::Took(std::string_view key) const {
    for (std::string_view k : taken_)
        if (k == key) return true;
    return false;
}

void FieldReader::Fail(const char* key, std::string_view expected) const {
    throw ConfigError(file_, line_, std::string("field \"") + key + "\" must be " + std::string(expected));
}

void FieldReader::operator()(const char* key, int& field) {
    if (const json* v = Find(key); v && !ToInt(*v, field)) Fail(key, "a 32-bit whole number");
}

void FieldReader::operator()(const char* key, float& field) {
    if (const json* v = Find(key); v && !ToFloat(*v, field)) Fail(key, "a number in the float range");
}

void FieldReader::operator()(const char* key, std::string& field) {
    if (const json* v = Find(key); v && !ToText(*v, field)) Fail(key, "a text");
}

void FieldReader::operator()(const char* key, std::vector<int>& field) {
    if (const json* v = Find(key); v && !ToVector(*v, field, ToInt)) Fail(key, "an array of whole numbers");
}

void FieldReader::operator()(const char* key, std::vector<float>& field) {
    if (const json* v = Find(key); v && !ToVector(*v, field, ToFloat)) Fail(key, "an array of numbers");
}

void FieldReader::operator()(const char* key, std::vector<std::string>& field) {
    if (const json* v = Find(key); v && !ToVector(*v, field, ToText)) Fail(key, "an array of texts");
}

void FieldReader::operator()(const char* key, std::vector<std::vector<int>>& field) {
    // Adapts ToVector to serve as the element converter of an outer ToVector, so [[1,2],[3]] is
    // checked on both levels.
    const auto row = [](const json& item, std::vector<int>& out) { return ToVector(item, out, ToInt); };
    if (const json* v = Find(key); v && !ToVector(*v, field, row))
        Fail(key, "an array of arrays of whole numbers");
}

void FieldReader::operator()(const char* key, std::array<float, 2>& field) {
    const json* v = Find(key);
    if (!v) return;
    std::vector<float> items;
    // The size test must stay ahead of the items[1] tests, which would otherwise read past a
    // shorter array. [1.5, 3] passes; [1.5, 3.5], [1.5, -1] and [1.5] are refused.
    if (!ToVector(*v, items, ToFloat) || items.size() != 2 || items[1] < 0 ||
        items[1] != std::trunc(items[1]))
        Fail(key, "a big number [mantissa, weight] with a whole weight of 0 or more");
    field = {items[0], items[1]};
}

void FieldReader::operator()(const char* key, std::optional<std::vector<float>>& field) {
    const json* v = Find(key);
    if (!v) return;
    std::vector<float> items;
    if (!ToVector(*v, items, ToFloat)) Fail(key, "an array of numbers");
    // A present but empty array still sets the optional, so a record can tell [] from a missing
    // key.
    field = std::move(items);
}

void FieldReader::operator()(const char* key, Attribute& field) {
    const json* v = Find(key);
    if (!v) return;
    int value = 0;
    // The range is tested before the cast, so 5 is refused and never becomes an Attribute.
    if (!ToInt(*v, value) || value < 0 || value > 4) Fail(key, "an attribute from 0 to 4");
    field = static_cast<Attribute>(value);
}

void FieldReader::operator()(const char* key, EventName& field) {
    const json* v = Find(key);
    if (!v) return;
    int value = 0;
    if (!ToInt(*v, value)) Fail(key, "an event number");
    field = static_cast<EventName>(value);
}
