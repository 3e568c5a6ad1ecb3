/*
 * Saves and reads typed game values in the current PrefStore. Every key gets the project's prefix
 * in front and, for bools and arrays, a type suffix behind, so a reader has to build the same key
 * as its writer. An array is spread over one entry per element plus a length entry; big numbers
 * reuse the float array form and times the string form. Only the project code is kept in memory,
 * so it has to be set before saved values are touched.
 */
#include "framework/LocalData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/prefs/PrefStore.h"

LocalData::ProjectCode LocalData::code = LocalData::ProjectCode::Project_x;

namespace {

eng::PrefStore& Store() { return eng::PrefStore::Current(); }

// Caps the stored length so that a damaged entry cannot make the array readers allocate without
// bound. Zero and negative lengths pass through; the callers treat anything below 1 as no array.
int StoredLength(const std::string& lengthKey) {
    const int length = Store().GetInt(lengthKey, 0);
    if (length > LocalData::kMaxArrayLength) {
        eng::log::Error("LocalData: saved array \"" + lengthKey + "\" claims " + std::to_string(length) +
                        " elements; reading the first " + std::to_string(LocalData::kMaxArrayLength));
        return LocalData::kMaxArrayLength;
    }
    return length;
}

}  // namespace

void LocalData::InitProjectCode(int projectCode) {
    if (projectCode < 0 || projectCode > 2) {
        eng::log::Error("LocalData::InitProjectCode: no project code " + std::to_string(projectCode));
        return;
    }
    // Keys are built anew at each call, so from here on all calls use another set of entries.
    // Values saved under the former prefix stay in the store.
    code = static_cast<ProjectCode>(projectCode);
}

std::string LocalData::Prefix() {
    switch (code) {
        case ProjectCode::Project_x: return "Project_x";
        case ProjectCode::Project_y: return "Project_y";
        case ProjectCode::Project_z: return "Project_z";
    }
    return "Project_x";
}

// No separator goes in between: with Project_x, the key "guide" is stored as "Project_xguide".
std::string LocalData::StoreKey(std::string_view key) { return Prefix() + std::string(key); }

void LocalData::SetInt(std::string_view key, int value) { Store().SetInt(StoreKey(key), value); }
int LocalData::GetInt(std::string_view key) { return Store().GetInt(StoreKey(key), 0); }

void LocalData::SetFloat(std::string_view key, float value) {
    // A refused value leaves the one saved earlier in place.
    if (!std::isfinite(value)) {
        eng::log::Error("LocalData::SetFloat: refused to save a non-finite value under \"" + std::string(key) + "\"");
        return;
    }
    Store().SetFloat(StoreKey(key), value);
}
float LocalData::GetFloat(std::string_view key) { return Store().GetFloat(StoreKey(key), 0); }

void LocalData::SetString(std::string_view key, std::string_view value) { Store().SetString(StoreKey(key), value); }
std::string LocalData::GetString(std::string_view key) { return Store().GetString(StoreKey(key), ""); }

void LocalData::SetBool(std::string_view key, bool value) {
    Store().SetString(StoreKey(key) + "Bool", value ? "True" : "False");
}

bool LocalData::GetBool(std::string_view key) {
    const std::string text = Store().GetString(StoreKey(key) + "Bool", "");
    // The size test must come first: std::equal gets only the start of "true" and would read past
    // its end on a longer text. Case is folded, so the "True" that SetBool writes matches.
    return text.size() == 4 && std::equal(text.begin(), text.end(), "true", [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

void LocalData::SetIntArray(std::string_view key, std::span<const int> value) {
    const std::string base = StoreKey(key) + "IntArray";
    for (size_t i = 0; i < value.size(); ++i) Store().SetInt(base + std::to_string(i), value[i]);
    // Saving {7, 8} under "a" writes 7 to the base key plus "0", 8 to the base key plus "1", then
    // the length 2 to the base key itself. After a shorter save the surplus old elements remain
    // stored, but the length keeps them from being read.
    Store().SetInt(base, static_cast<int>(value.size()));
}

std::vector<int> LocalData::GetIntArray(std::string_view key) {
    const std::string base = StoreKey(key) + "IntArray";
    const int length = StoredLength(base);
    // A missing or empty array comes back as a single zero, so element 0 can be read, but the
    // caller cannot tell it from a saved {0}.
    if (length < 1) return {0};
    std::vector<int> value(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) value[i] = Store().GetInt(base + std::to_string(i), 0);
    return value;
}

void LocalData::SetFloatArray(std::string_view key, std::span<const float> value) {
    // The whole array is checked before the first write, so a refusal never leaves a mix of old
    // and new elements.
    for (const float v : value) {
        if (!std::isfinite(v)) {
            eng::log::Error("LocalData::SetFloatArray: refused to save a non-finite value under \"" +
                            std::string(key) + "\"");
            return;
        }
    }
    const std::string base = StoreKey(key) + "FloatArray";
    for (size_t i = 0; i < value.size(); ++i) Store().SetFloat(base + std::to_string(i), value[i]);
    Store().SetInt(base, static_cast<int>(value.size()));
}

std::vector<float> LocalData::GetFloatArray(std::string_view key) {
    const std::string base = StoreKey(key) + "FloatArray";
    const int length = StoredLength(base);
    if (length < 1) return {0};
    std::vector<float> value(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) value[i] = Store().GetFloat(base + std::to_string(i), 0);
    return value;
}

void LocalData::SetBigNum(std::string_view key, const BigNum::Value& value) { SetFloatArray(key, value); }

BigNum::Value LocalData::GetBigNum(std::string_view key, const BigNum::Value& defaultValue) {
    if (!HasBigNum(key)) return defaultValue;
    const std::vector<float> stored = GetFloatArray(key);
    return {stored[0], stored[1]};
}

bool LocalData::HasBigNum(std::string_view key) {
    const std::string base = StoreKey(key) + "FloatArray";
    if (Store().GetInt(base, 0) != 2) return false;
    for (int i = 0; i < 2; ++i) {
        // Reads the raw entry, because GetFloat with its default of 0 would hide a missing
        // element.
        const auto v = Store().Get(base + std::to_string(i));
        if (!v || !std::holds_alternative<float>(*v) || !std::isfinite(std::get<float>(*v))) return false;
    }
    return true;
}

void LocalData::SetTime(std::string_view key, const eng::DateTime& time) { SetString(key, time.ToText()); }

std::optional<eng::DateTime> LocalData::GetTime(std::string_view key) { return eng::DateTime::Parse(GetString(key)); }

int64_t LocalData::SecondsSince(std::string_view key, const eng::DateTime& now) {
    const auto stored = GetTime(key);
    if (!stored) {
        eng::log::Warning("LocalData: saved time \"" + std::string(key) + "\" is unreadable (\"" + GetString(key) +
                          "\"); counting 0 seconds and saving now");
        // Saving now gives the next call a readable start to count from.
        SetTime(key, now);
        return 0;
    }
    return eng::SecondsBetween(*stored, now);
}

std::string LocalData::ShortDateText(const eng::DateTime& time) {
    const std::string text = time.ToText();
    // Without a space, find gives npos and substr returns the whole text.
    return text.substr(0, text.find(' '));
}
