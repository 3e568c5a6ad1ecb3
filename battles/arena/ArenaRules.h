#pragma once
// The arena's rules without scene objects: the competition's moments, the countdown texts, the chance rule of
// a challenge, the rival's roles and powers, and the hourly growth. Times are whole UTC seconds since 1970 in
// 64 bits.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct ArenaRules {
    // Local hours at which a competition may begin.
    static constexpr std::array<int, 4> kStartTimeHour{12, 16, 19, 22};
    // Days and hour of the end moment after the sign-up day.
    static constexpr std::array<int, 2> kEndTime{3, 8};
    static constexpr int kRows = 30;
    static constexpr int kPlayerStartRow = 29;
    static constexpr int kRankAfterReset = 26;
    static constexpr int kFullHearts = 10;
    static constexpr int kRowHeight = 160;
    static constexpr int64_t kDay = 86400;

    // 00:00 UTC of the day of `now` plus three days.
    static int64_t EndMoment(int64_t now);
    // The first start hour (local time, the zone `localOffset` seconds ahead of UTC) at or after `now`.
    static int64_t BeginMoment(int64_t now, int64_t localOffset);
    // The device zone's offset from UTC now, in seconds.
    static int64_t LocalOffset();

    // "days:hours:minutes" of the time left ("03:00:00" for three days); below 0 counts as 0.
    static std::string Countdown(int64_t seconds);
    // "hours:minutes:seconds" (hours may pass 24); below 0 counts as 0.
    static std::string SignUpCountdown(int64_t seconds);

    // The chance of beating a row of `rowPower` with `playerPower` (single precision): 1 when stronger, then
    // falling to 0 at 1.1 times the player's power.
    static float WinChance(int rowPower, int playerPower);
    // The settlement with a uniform draw from [0, 1].
    static bool Wins(int rowPower, int playerPower, float draw);
    // Four parts of 15 % to 25 % of the row's power (draws from [0.15, 0.25]) and a fifth that makes the sum.
    static std::array<int, 5> RivalPowers(int rowPower, const std::function<float()>& draw);
    // Five different indices below `profitCount` (draws of an index below n); with fewer than five items the
    // rest repeat.
    static std::array<int, 5> RivalIds(int profitCount, const std::function<int(int n)>& pick);
    // One hour's growth: the whole part of factor x power, saturated.
    static int Grow(int power, float factor);
};
