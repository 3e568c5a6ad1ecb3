/*
 * Turns typed values into entries of the preference store and back, building each store key from
 * the project prefix, the caller's key and, for bools and arrays, a suffix. Plain values go
 * straight through, while a big number travels as a float array of two elements. The bounded reads
 * of ints and big numbers also write: a value out of range is brought back in, saved again and
 * warned about once per key and run. The project code is shared by all keys, so it has to be set
 * before saved data is touched, or reads and writes land under another prefix.
 */
#include "framework/foundations/LocalData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/prefs/PrefStore.h"

LocalData::ProjectCode LocalData::code = LocalData::ProjectCode::Project_x;

namespace {

eng::PrefStore& Store() {
    return eng::PrefStore::Current();
}

// Caps the upper side only: a negative length comes back unchanged and GetArray treats it as
// absent. Without the cap a damaged length of 2000000000 would make GetArray allocate that many
// elements; with it 65536 are read. The stored length stays as it is, so the error is logged at
// each read.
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
// The general template has no body, so an array of another element type fails to compile instead
// of being saved under a suffix nobody reads.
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
    // The length goes last: if writing stops while an array grows from 2 to 5 elements, the stored
    // length is still 2 and both of those elements exist.
    for (size_t i = 0; i < value.size(); ++i) ArrayElement<T>::Set(base + std::to_string(i), value[i]);
    Store().SetInt(base, static_cast<int>(value.size()));
}

// A stored length below 1 reads as absent: {0}.
template <class T>
std::vector<T> GetArray(const std::string& base) {
    const int length = StoredLength(base);
    // The result therefore holds at least one element, and a saved empty array cannot be told from
    // a missing one.
    if (length < 1) return {T{}};
    std::vector<T> value(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) value[i] = ArrayElement<T>::Get(base + std::to_string(i));
    return value;
}

// One warning per repaired key and run: a value saved again in range is read in range from then on, but a
// key repaired on every read (an in-memory store) must not fill the log.
void WarnRepaired(std::string_view key, const std::string& was, const std::string& now) {
    static std::set<std::string, std::less<>> warned;
    if (warned.find(key) != warned.end()) return;
    warned.emplace(key);
    eng::log::Warning("LocalData: saved value \"" + std::string(key) + "\" was " + was +
                      ", outside what the game can hold; it reads and is saved as " + now);
}

std::string Text(const BigNum::Value& v) {
    return "{" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + "}";
}

// The largest weight with a unit mark, or -1 before the marks are loaded.
int LastMark() {
    const auto& marks = BigNum::Marks();
    return marks.empty() ? -1 : marks.rbegin()->first;
}

// A stored big number as the game can hold it (see LocalData::GetBigNum).
BigNum::Value Repaired(BigNum::Value v) {
    // These are references into the by-value parameter, so the steps below edit v in place and the
    // caller's number stays untouched.
    float& m = v[0];
    float& w = v[1];
    const int last = LastMark();
    if (!std::isfinite(m) || std::isnan(w)) return {0, 0};
    if (m == 0) {
        const bool shown = w >= 0 && w == std::trunc(w) && (last < 0 || w <= static_cast<float>(last));
        return shown ? v : BigNum::Value{0, 0};
    }
    // For example {500, -1} becomes {0.5, 0}. A weight between -1 and 0 truncates to 0 and leaves
    // the mantissa alone.
    if (w < 0) {
        // m x 1000^w with w below 0: at most four steps down keep anything of the mantissa.
        m = w < -4 ? 0.f : static_cast<float>(m * std::pow(1000.0, std::trunc(w)));
        return {m, 0};
    }
    const BigNum::Value largest{std::copysign(999.999f, m), static_cast<float>(last)};
    // Without loaded marks there is no largest value to fall back on, so the number is returned
    // unchanged.
    if (std::isinf(w)) return last >= 0 ? largest : v;
    w = std::trunc(w);
    // Truncating comes first, so with a last mark of 5 a weight of 5.9 counts as 5 and is kept,
    // while 6 gives 999.999 at weight 5, with the sign preserved.
    if (last >= 0 && w > static_cast<float>(last)) return largest;
    // The game saves mantissas below 1000 (rounding can leave one at 1000, which arithmetic takes as it is);
    // one far past that is damage, and reads as the largest mantissa of its weight rather than as the many
    // weights more it would spell.
    if (std::fabs(m) >= 1e6f) m = std::copysign(999.999f, m);
    return v;
}

// The comparison is exact on purpose. NaN differs even from itself, so a stored NaN counts as
// changed and gets rewritten.
bool Same(const BigNum::Value& a, const BigNum::Value& b) {
    return a[0] == b[0] && a[1] == b[1];
}

}  // namespace

void LocalData::InitProjectCode(int projectCode) {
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

int LocalData::GetInt(std::string_view key, int lo, int hi) {
    const int v = GetInt(key);
    // std::clamp needs its lower bound not to exceed the upper one. Should hi lie below lo, both
    // become lo, so a range of 0 to -1 reads as 0.
    const int in = std::clamp(v, lo, std::max(lo, hi));
    if (in != v) {
        WarnRepaired(key, std::to_string(v), std::to_string(in));
        SetInt(key, in);
    }
    return in;
}

int LocalData::AddInt(std::string_view key, int delta, int lo, int hi) {
    // The sum is taken in 64 bits because a count near the limit plus a large delta can leave the
    // int range. With the default bounds 999999990 plus 20 is saved as 1000000000. Reading through
    // GetInt repairs a damaged count before it is moved.
    const int64_t sum = static_cast<int64_t>(GetInt(key, lo, hi)) + delta;
    const int v = static_cast<int>(std::clamp<int64_t>(sum, lo, std::max(lo, hi)));
    SetInt(key, v);
    return v;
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
    Store().SetString(StoreKey(key) + "Bool", value ? "True" : "False");
}

bool LocalData::GetBool(std::string_view key) {
    const std::string text = Store().GetString(StoreKey(key) + "Bool", "");
    // Letter case is ignored, and text other than the word reads as false. The size test must come
    // first, because std::equal walks the literal for as many characters as the text has.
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
    // The whole array is tested before the first element is written, so a refused call leaves the
    // old array complete.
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
    // A non-finite value is refused by SetFloatArray (logged), not saved as 0.
    const bool finite = std::isfinite(value[0]) && std::isfinite(value[1]);
    SetFloatArray(key, finite ? InRange(value) : value);
}

// The upper weight limit applies only once the unit marks are loaded; before that a large weight
// passes through here and is caught by a later read.
BigNum::Value LocalData::InRange(const BigNum::Value& value) {
    return Repaired(value);
}

BigNum::Value LocalData::GetBigNum(std::string_view key, const BigNum::Value& defaultValue) {
    if (!HasBigNum(key)) return defaultValue;
    // HasBigNum has confirmed a length of exactly 2, which is what makes both indexes below valid.
    const std::vector<float> stored = GetFloatArray(key);
    const BigNum::Value v{stored[0], stored[1]};
    const BigNum::Value in = Repaired(v);
    if (!Same(in, v)) {
        WarnRepaired(key, Text(v), Text(in));
        SetBigNum(key, in);
    }
    return in;
}

BigNum::Value LocalData::GetBigNum(std::string_view key, const BigNum::Value& defaultValue,
                                   const BigNum::Value& least) {
    const BigNum::Value v = GetBigNum(key, defaultValue);
    // The default is held to the same floor: an absent key with default {0, 0} and least {1, 0}
    // returns {1, 0} and saves it.
    if (BigNum::CompareTo(v, least) >= 0) return v;
    WarnRepaired(key, Text(v), Text(least));
    SetBigNum(key, least);
    return least;
}

bool LocalData::HasBigNum(std::string_view key) {
    const std::string base = StoreKey(key) + ArrayElement<float>::kSuffix;
    // The length is read directly rather than through StoredLength, so another length just means
    // there is no big number here and logs nothing.
    if (Store().GetInt(base, 0) != 2) return false;
    for (int i = 0; i < 2; ++i) {
        const auto v = Store().Get(base + std::to_string(i));
        if (!v || !std::holds_alternative<float>(*v)) return false;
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
        // The unreadable text goes into the log before SetTime overwrites it.
        eng::log::Warning("LocalData: saved time \"" + std::string(key) + "\" is unreadable (\"" +
                          GetString(key) + "\"); counting 0 seconds and saving now");
        SetTime(key, now);
        return 0;
    }
    return eng::SecondsBetween(*stored, now);
}

std::string LocalData::ShortDateText(const eng::DateTime& time) {
    const std::string text = time.ToText();
    return text.substr(0, text.find(' '));
}
