/*
 * Saves and loads typed values by turning the caller's key into a store key and passing it to the
 * current preference store. StoreKey adds the project prefix, and bools and arrays add a suffix of
 * their own, so different kinds of value can share one caller key. Big numbers are built on float
 * arrays, and times on strings. The only state held here is the project code, which selects the
 * prefix for every read and write, so it has to be set before the save is used.
 */
#include "framework/foundations/LocalData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/prefs/PrefStore.h"

LocalData::ProjectCode LocalData::code = LocalData::ProjectCode::Project_x;

namespace {

eng::PrefStore& Store() {
    return eng::PrefStore::Current();
}

// Limits what a damaged length can cost: without the cap, GetArray would allocate and read as many
// elements as the store claims. Negative lengths pass through and are handled by GetArray.
int StoredLength(const std::string& lengthKey) {
    const int length = Store().GetInt(lengthKey, 0);
    if (length > LocalData::kMaxArrayLength) {
        eng::log::Error("LocalData: saved array \"" + lengthKey + "\" claims " + std::to_string(length) +
                        " elements; reading the first " + std::to_string(LocalData::kMaxArrayLength));
        return LocalData::kMaxArrayLength;
    }
    return length;
}

// The two element types of saved arrays: their key suffix and their store access.
template <class T>
struct ArrayElement;
template <>
struct ArrayElement<int> {
    static constexpr const char* kSuffix = "IntArray";
    static void Set(const std::string& k, int v) { Store().SetInt(k, v); }
    static int Get(const std::string& k) { return Store().GetInt(k, 0); }
};
template <>
struct ArrayElement<float> {
    static constexpr const char* kSuffix = "FloatArray";
    static void Set(const std::string& k, float v) { Store().SetFloat(k, v); }
    static float Get(const std::string& k) { return Store().GetFloat(k, 0); }
};

// The elements under base0, base1, ..., then the length under base.
template <class T>
void SetArray(const std::string& base, std::span<const T> value) {
    // For the key "gold" as a float array, base is "Project_xgoldFloatArray" and the first element
    // goes under "Project_xgoldFloatArray0". These strings are the save format, so changing how
    // they are built loses access to existing saves.
    for (size_t i = 0; i < value.size(); ++i) ArrayElement<T>::Set(base + std::to_string(i), value[i]);
    Store().SetInt(base, static_cast<int>(value.size()));
}

// A stored length below 1 reads as absent: {0}.
template <class T>
std::vector<T> GetArray(const std::string& base) {
    const int length = StoredLength(base);
    // Callers therefore get at least one element and may read [0] without a test, but cannot tell
    // an absent array from a saved {0}.
    if (length < 1) return {T{}};
    std::vector<T> value(static_cast<size_t>(length));
    // An element missing from the store reads as 0, so a gap does not shorten the array.
    for (int i = 0; i < length; ++i) value[i] = ArrayElement<T>::Get(base + std::to_string(i));
    return value;
}

}  // namespace

void LocalData::InitProjectCode(int projectCode) {
    // Checked before the cast, because Prefix has names for 0 to 2 only.
    if (projectCode < 0 || projectCode > 2) {
        eng::log::Error("LocalData::InitProjectCode: no project code " + std::to_string(projectCode));
        return;
    }
    code = static_cast<ProjectCode>(projectCode);
}

std::string LocalData::Prefix() {
    switch (code) {
        case ProjectCode::Project_x:
            return "Project_x";
        case ProjectCode::Project_y:
            return "Project_y";
        case ProjectCode::Project_z:
            return "Project_z";
    }
    // Reached only if code holds a value outside the enumeration; such a value uses the keys of
    // Project_x.
    return "Project_x";
}

std::string LocalData::StoreKey(std::string_view key) {
    return Prefix() + std::string(key);
}

void LocalData::SetInt(std::string_view key, int value) {
    Store().SetInt(StoreKey(key), value);
}
int LocalData::GetInt(std::string_view key) {
    return Store().GetInt(StoreKey(key), 0);
}

void LocalData::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        eng::log::Error("LocalData::SetFloat: refused to save a non-finite value under \"" +
                        std::string(key) + "\"");
        return;
    }
    Store().SetFloat(StoreKey(key), value);
}
float LocalData::GetFloat(std::string_view key) {
    return Store().GetFloat(StoreKey(key), 0);
}

void LocalData::SetString(std::string_view key, std::string_view value) {
    Store().SetString(StoreKey(key), value);
}
std::string LocalData::GetString(std::string_view key) {
    return Store().GetString(StoreKey(key), "");
}

void LocalData::SetBool(std::string_view key, bool value) {
    // The suffix keeps a bool and a string saved under the same key apart, as both are stored as
    // text.
    Store().SetString(StoreKey(key) + "Bool", value ? "True" : "False");
}

bool LocalData::GetBool(std::string_view key) {
    const std::string text = Store().GetString(StoreKey(key) + "Bool", "");
    // Ignores ASCII case, so "True" and "TRUE" both count; anything else, such as "1" or an absent
    // value, is false. The length test must come first, because std::equal takes its length from
    // text and would run past "true" on a longer one.
    return text.size() == 4 && std::equal(text.begin(), text.end(), "true", [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

void LocalData::SetIntArray(std::string_view key, std::span<const int> value) {
    SetArray(StoreKey(key) + ArrayElement<int>::kSuffix, value);
}

std::vector<int> LocalData::GetIntArray(std::string_view key) {
    return GetArray<int>(StoreKey(key) + ArrayElement<int>::kSuffix);
}

void LocalData::SetFloatArray(std::string_view key, std::span<const float> value) {
    // The whole array is tested before the first write, so a refusal leaves the old array intact
    // and never a mix of old and new elements.
    if (!std::all_of(value.begin(), value.end(), [](float v) { return std::isfinite(v); })) {
        eng::log::Error("LocalData::SetFloatArray: refused to save a non-finite value under \"" +
                        std::string(key) + "\"");
        return;
    }
    SetArray(StoreKey(key) + ArrayElement<float>::kSuffix, value);
}

std::vector<float> LocalData::GetFloatArray(std::string_view key) {
    return GetArray<float>(StoreKey(key) + ArrayElement<float>::kSuffix);
}

void LocalData::SetBigNum(std::string_view key, const BigNum::Value& value) {
    // Inherits the refusal of SetFloatArray: a non-finite mantissa or weight leaves the earlier
    // big number in place.
    SetFloatArray(key, value);
}

BigNum::Value LocalData::GetBigNum(std::string_view key, const BigNum::Value& defaultValue) {
    // This test also guards the indexing below: for an absent key GetFloatArray returns the single
    // element {0}, and stored[1] would be out of range.
    if (!HasBigNum(key)) return defaultValue;
    const std::vector<float> stored = GetFloatArray(key);
    return {stored[0], stored[1]};
}

bool LocalData::HasBigNum(std::string_view key) {
    const std::string base = StoreKey(key) + ArrayElement<float>::kSuffix;
    if (Store().GetInt(base, 0) != 2) return false;
    for (int i = 0; i < 2; ++i) {
        const auto v = Store().Get(base + std::to_string(i));
        // Looks at the raw stored value because GetFloat would turn a missing element into 0. An
        // element of another type, such as an int, makes the big number count as absent.
        if (!v || !std::holds_alternative<float>(*v) || !std::isfinite(std::get<float>(*v))) return false;
    }
    return true;
}

void LocalData::SetTime(std::string_view key, const eng::DateTime& time) {
    SetString(key, time.ToText());
}

std::optional<eng::DateTime> LocalData::GetTime(std::string_view key) {
    return eng::DateTime::Parse(GetString(key));
}

int64_t LocalData::SecondsSince(std::string_view key, const eng::DateTime& now) {
    const auto stored = GetTime(key);
    if (!stored) {
        eng::log::Warning("LocalData: saved time \"" + std::string(key) + "\" is unreadable (\"" +
                          GetString(key) + "\"); counting 0 seconds and saving now");
        // Saving now gives the next call a valid starting point: the first call returns 0, and one
        // made 60 seconds later returns 60.
        SetTime(key, now);
        return 0;
    }
    return eng::SecondsBetween(*stored, now);
}

std::string LocalData::ShortDateText(const eng::DateTime& time) {
    const std::string text = time.ToText();
    // Cuts at the first space: "2026/1/5 6:05:09" gives "2026/1/5". GameDay::IsNewDay appends a
    // time to this form to parse it again, so the two must keep matching.
    return text.substr(0, text.find(' '));
}
