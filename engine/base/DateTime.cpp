/*
 * Converts between calendar fields and seconds counted from 0001-01-01, and reads and writes the
 * fixed text form. Arithmetic runs through a single day count: fields become days and seconds, the
 * sum is taken there, and the result is split back into fields. The conversions do not check their
 * fields, so odd values carry over; Parse is the one that refuses them, through IsValid.
 */
#include "engine/base/DateTime.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Days from 0000-03-01 to 0001-01-01 in the civil-day scheme below.
constexpr int64_t kDaysTo0001 = 306;

// C++ division truncates towards zero, which would misplace dates before the base day. This rounds
// down instead: FloorDiv(-1, 7) is -1, and so FloorMod(-1, 7) is 6.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
int64_t FloorMod(int64_t a, int64_t b) {
    return a - FloorDiv(a, b) * b;
}

bool IsLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12, as it indexes the table; IsValid tests the month before it calls this.
int DaysInMonth(int64_t y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 0000-03-01 of a proleptic Gregorian date. Months outside 1..12 carry into the year and days
// outside the month simply count on, so any field values give a defined result.
int64_t CivilDays(int64_t y, int64_t m, int64_t d) {
    y += FloorDiv(m - 1, 12);
    m = FloorMod(m - 1, 12) + 1;
    // January and February count to the previous March-based year, which puts the leap day at the
    // very end of a year.
    if (m <= 2) --y;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;                          // [0, 399]
    const int64_t mp = (m + 9) % 12;                            // March = 0
    // (153 * mp + 2) / 5 is the number of days before month mp: 31 for April (mp 1), 61 for May
    // (mp 2).
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;             // day of the March-based year
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
    return era * 146097 + doe;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so the last day of an era stays in year 399:
    // (146096 - 100 + 4 - 1) / 365 = 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Reads 1..maxDigits decimal digits at text[pos].
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& out) {
    int value = 0, digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0) return false;
    // More digits than the field allows is not a number we can read.
    if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') return false;
    // out is written on success only, while pos may have moved even when the read fails.
    out = value;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

int64_t DateTime::DayNumber() const {
    return CivilDays(year, month, day) - kDaysTo0001;
}

int64_t DateTime::TotalSeconds() const {
    return DayNumber() * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 +
           static_cast<int64_t>(minute) * 60 + second;
}

DateTime DateTime::FromTotalSeconds(int64_t s) {
    // Keeps the year inside int; far beyond any date the game can meet.
    constexpr int64_t kLimit = int64_t{1'000'000'000} * 366 * kSecondsPerDay;
    s = std::clamp(s, -kLimit, kLimit);
    const int64_t days = FloorDiv(s, kSecondsPerDay);
    // Since days was rounded down, rest lies in 0..86399 even for a negative s.
    const int64_t rest = s - days * kSecondsPerDay;
    DateTime t;
    int64_t y = 0;
    CivilFromDays(days + kDaysTo0001, y, t.month, t.day);
    t.year = static_cast<int>(y);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

DateTime DateTime::AddSeconds(int64_t s) const {
    return FromTotalSeconds(TotalSeconds() + s);
}

// Day 0 gives (0 + 1) mod 7 = 1, Monday; FloorMod keeps earlier dates within 0..6 as well.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>(FloorMod(DayNumber() + 1, 7));
}

int DateTime::DayOfYear() const {
    return static_cast<int>(CivilDays(year, month, day) - CivilDays(year, 1, 1) + 1);
}

int DateTime::DateKey() const {
    // Widened so that a nonsense year cannot overflow; real dates fit easily.
    const int64_t key = int64_t{year} * 10000 + int64_t{month} * 100 + day;
    return static_cast<int>(std::clamp<int64_t>(key, INT32_MIN, INT32_MAX));
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

std::string DateTime::ToText() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d/%d/%d %d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime t;
    size_t pos = 0;
    if (!ReadNumber(text, pos, 4, t.year)) return std::nullopt;
    if (pos >= text.size() || (text[pos] != '/' && text[pos] != '-')) return std::nullopt;
    // The second separator must repeat the first, so "2026/12-26 6:05:09" is refused.
    const char sep = text[pos++];
    if (!ReadNumber(text, pos, 2, t.month) || !Expect(text, pos, sep) || !ReadNumber(text, pos, 2, t.day) ||
        !Expect(text, pos, ' ') || !ReadNumber(text, pos, 2, t.hour) || !Expect(text, pos, ':') ||
        !ReadNumber(text, pos, 2, t.minute) || !Expect(text, pos, ':') ||
        !ReadNumber(text, pos, 2, t.second)) {
        return std::nullopt;
    }
    if (pos != text.size() || !t.IsValid()) return std::nullopt;
    return t;
}

int64_t SecondsBetween(const DateTime& a, const DateTime& b) {
    return b.TotalSeconds() - a.TotalSeconds();
}

}  // namespace eng
