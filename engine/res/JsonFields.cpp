/*
 * Reads one JSON object field by field with type checks, turning a mismatch into a ResourceError
 * that carries the file and the JSON pointer. The typed readers go through Get, which records the
 * key in read_; Finish compares that record with the keys present, so it must come after the last
 * read. The object only points at the caller's JSON value, which has to outlive it and the
 * children made by Object.
 */
#include "engine/res/JsonFields.h"

#include <cmath>

namespace eng {

namespace {

[[noreturn]] void Throw(const std::string& where, std::string_view what) {
    throw ResourceError(where + ": " + std::string(what));
}

}  // namespace

JsonFields::JsonFields(const nlohmann::json& value, std::string file, std::string pointer)
    : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)) {
    if (!value.is_object()) Fail("expected an object");
}

// Works character by character, so the "~" it writes is never escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string JsonFields::EscapeKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonFields::PointerOf(std::string_view key) const {
    return pointer_ + "/" + EscapeKey(key);
}

// Does not mark the key: one that is only tested here still fails in Finish.
bool JsonFields::Has(std::string_view key) const {
    return value_->find(std::string(key)) != value_->end();
}

// A key holding null counts as present, so the typed readers reject it instead of falling back to
// their default.
const nlohmann::json* JsonFields::Get(std::string_view key) {
    auto it = value_->find(std::string(key));
    if (it == value_->end()) return nullptr;
    read_.emplace(key);
    return &*it;
}

void JsonFields::Allow(std::string_view key) {
    read_.emplace(key);
}

float JsonFields::ToFloat(const nlohmann::json& v, const std::string& where) {
    if (!v.is_number()) Throw(where, "expected a number");
    double d = v.get<double>();
    // The limit lies just under the largest float, about 3.4e38, so the cast below cannot
    // overflow.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) Throw(where, "number out of range");
    return static_cast<float>(d);
}

Vec2 JsonFields::ToVector2(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2) Throw(where, "expected [x, y]");
    return {ToFloat(v[0], where + "/0"), ToFloat(v[1], where + "/1")};
}

Color JsonFields::ToColour(const nlohmann::json& v, const std::string& where) {
    if (v.is_string()) {
        Color c;
        if (!Color::FromHex(v.get_ref<const std::string&>().c_str(), c))
            Throw(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        Color c;
        c.r = ToFloat(v[0], where + "/0");
        c.g = ToFloat(v[1], where + "/1");
        c.b = ToFloat(v[2], where + "/2");
        // With three components, alpha keeps the value a new Color has.
        if (v.size() == 4) c.a = ToFloat(v[3], where + "/3");
        return c;
    }
    Throw(where, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
}

float JsonFields::Float(std::string_view key, float def) {
    const nlohmann::json* v = Get(key);
    return v ? ToFloat(*v, file_ + ": " + PointerOf(key)) : def;
}

int JsonFields::Int(std::string_view key, int def) {
    const nlohmann::json* v = Get(key);
    if (!v) return def;
    // Tests how the number was written, so 3.0 is refused although its value is whole.
    if (!v->is_number_integer()) FailAt(key, "expected a whole number");
    auto i = v->get<long long>();
    if (i < -2147483647LL || i > 2147483647LL) FailAt(key, "number out of range");
    return static_cast<int>(i);
}

bool JsonFields::Bool(std::string_view key, bool def) {
    const nlohmann::json* v = Get(key);
    if (!v) return def;
    if (!v->is_boolean()) FailAt(key, "expected true or false");
    return v->get<bool>();
}

std::string JsonFields::String(std::string_view key, std::string_view def) {
    const nlohmann::json* v = Get(key);
    if (!v) return std::string(def);
    if (!v->is_string()) FailAt(key, "expected a string");
    return v->get<std::string>();
}

Vec2 JsonFields::Vector2(std::string_view key, Vec2 def) {
    const nlohmann::json* v = Get(key);
    return v ? ToVector2(*v, file_ + ": " + PointerOf(key)) : def;
}

Color JsonFields::Colour(std::string_view key, Color def) {
    const nlohmann::json* v = Get(key);
    return v ? ToColour(*v, file_ + ": " + PointerOf(key)) : def;
}

// The child has its own read_ record: Finish on the parent accepts this key without looking
// inside, so the child needs a Finish call of its own.
JsonFields JsonFields::Object(std::string_view key) {
    const nlohmann::json* v = Get(key);
    if (!v) FailAt(key, "missing");
    return JsonFields(*v, file_, PointerOf(key));
}

void JsonFields::Finish() const {
    // nlohmann::json keeps its keys sorted, so among several unknown keys the first in that order
    // is named.
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (!read_.contains(it.key())) FailAt(it.key(), "unknown key");
}

void JsonFields::Fail(std::string_view what) const {
    // The root's pointer is empty and is shown as "/".
    Throw(file_ + ": " + (pointer_.empty() ? std::string("/") : pointer_), what);
}

void JsonFields::FailAt(std::string_view key, std::string_view what) const {
    Throw(file_ + ": " + PointerOf(key), what);
}

nlohmann::json JsonFields::Parse(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(file + ": not valid JSON (" + e.what() + ")");
    }
}

}  // namespace eng
