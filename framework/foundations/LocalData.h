#pragma once
// The saved game: typed values in the preference store (eng::PrefStore::Current()), every key under the
// prefix of the project code ("Project_x"), with no separator between prefix, key, suffix and index:
//   int, float, string  P K                     bool  P K "Bool" ("True"/"False")
//   int array           P K "IntArray" i (elements), P K "IntArray" (length)
//   float array         P K "FloatArray" i (elements), P K "FloatArray" (length; an int)
// Absent values read as 0, "", false and, for arrays, {0}. Values are written the moment they change.
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"
#include "framework/foundations/BigNum.h"

class LocalData {
  public:
    enum class ProjectCode { Project_x = 0, Project_y = 1, Project_z = 2 };

    static ProjectCode code;
    // An unknown code is refused (logged) and the current one kept.
    static void InitProjectCode(int projectCode);
    static std::string Prefix();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key);
    // The repair rule of every saved value a feature reads: a value outside its valid range [lo, hi] (an
    // edited or damaged save) reads as the nearest bound and is saved so, with one warning per key and run.
    static int GetInt(std::string_view key, int lo, int hi);
    // A saved counter moved by delta, saturating at lo and hi (it never wraps); saved and returned.
    static int AddInt(std::string_view key, int delta, int lo = 0, int hi = kCountLimit);
    // The largest value of a saved count (diamonds, levels, seconds played, times done): far above what play
    // reaches, and far enough below the int range that adding any one reward to a count read in range
    // cannot overflow.
    static constexpr int kCountLimit = 1'000'000'000;
    // Non-finite floats are never stored: the write is refused and logged, the old value stays.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key);
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key);

    // Longer arrays saved earlier under the same key keep their extra elements in the store (never read
    // again).
    static void SetIntArray(std::string_view key, std::span<const int> value);
    // A stored length below 1 reads as absent ({0}); a length above kMaxArrayLength is capped (and logged).
    static std::vector<int> GetIntArray(std::string_view key);
    // An array holding a non-finite element is not written at all (logged).
    static void SetFloatArray(std::string_view key, std::span<const float> value);
    static std::vector<float> GetFloatArray(std::string_view key);
    static constexpr int kMaxArrayLength = 1 << 16;

    // A big number is a float array of length 2, saved as InRange gives it (play that runs past the last
    // unit mark stays at the largest value shown).
    static void SetBigNum(std::string_view key, const BigNum::Value& value);
    // A big number as the game can hold it: the rule GetBigNum reads by (below).
    static BigNum::Value InRange(const BigNum::Value& value);
    // The saved big number, or defaultValue unless the stored array has length 2 of floats. A saved value
    // outside what the game can hold is repaired as GetInt repairs (saved, warned once per key and run): a
    // NaN or infinite mantissa reads as 0, a weight below 0 as 0 (the mantissa scaled down), a fractional
    // weight as its whole part, a weight past the last unit mark as the largest value shown (999.999 at that
    // mark) and a mantissa of a million or more (the game saves them below 1000) as 999.999 at its weight.
    static BigNum::Value GetBigNum(std::string_view key, const BigNum::Value& defaultValue = {0, 0});
    // As above, and a value below least reads as least (amounts at 0, multipliers at 1).
    static BigNum::Value GetBigNum(std::string_view key, const BigNum::Value& defaultValue,
                                   const BigNum::Value& least);
    static bool HasBigNum(std::string_view key);

    // Clock times as strings in the one fixed text form of eng::DateTime ("2026/1/5 6:05:09").
    static void SetTime(std::string_view key, const eng::DateTime& time);
    // nullopt when absent or unreadable.
    static std::optional<eng::DateTime> GetTime(std::string_view key);
    // Whole seconds from the stored time to now. An absent or unreadable stored time counts as 0 seconds and
    // is rewritten with now (logged), so one bad text never breaks a later read.
    static int64_t SecondsSince(std::string_view key, const eng::DateTime& now);
    // The date part of the text form ("2026/1/5").
    static std::string ShortDateText(const eng::DateTime& time);

    // The full store key of a caller's key (prefix + key).
    static std::string StoreKey(std::string_view key);
};
