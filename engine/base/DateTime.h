#pragma once
// Calendar date-time (device-local, no time zone attached) and its one fixed text form "yyyy/M/d H:mm:ss".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    bool operator==(const DateTime&) const = default;
    // Seconds since 0001-01-01 00:00:00 on the proleptic Gregorian calendar (64-bit).
    int64_t TotalSeconds() const;
    static DateTime FromTotalSeconds(int64_t s);
    DateTime AddSeconds(int64_t s) const;
    // Whole days since 0001-01-01.
    int64_t DayNumber() const;
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;
    int DayOfYear() const;
    // yyyymmdd as an int, e.g. 20261226.
    int DateKey() const;
    bool IsValid() const;

    // "2026/12/26 6:05:09" (the game's one culture for stored times).
    std::string ToText() const;
    // Reads ToText's form back; "YYYY-MM-DD HH:MM:SS" is also accepted. Returns nullopt on anything
    // unreadable.
    static std::optional<DateTime> Parse(std::string_view text);
};

// Seconds from a to b (b - a), 64-bit.
int64_t SecondsBetween(const DateTime& a, const DateTime& b);

}  // namespace eng
