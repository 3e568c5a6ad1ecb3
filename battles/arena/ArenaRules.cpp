/*
 * Calculates the arena's moments, texts, odds and growth; the device clock, read in LocalOffset,
 * is the one outside state. Day arithmetic goes through FloorDiv. Chance comes in as a callback or
 * a drawn number, so the same inputs and draws give the same results.
 */
#include "battles/arena/ArenaRules.h"

#include <algorithm>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Math.h"

namespace {

// Floor division (the moments before 1970 stay on the right day).
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // C++ division drops the fraction toward zero, so an inexact negative quotient is one too
    // high: -1 / 86400 gives 0, corrected here to -1.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int64_t ArenaRules::EndMoment(int64_t now) {
    // The 28800 seconds cancel the 8 hours of kEndTime: now = 100000 lies in day 1, so the result
    // is the start of day 4, 345600.
    return (FloorDiv(now, kDay) + kEndTime[0]) * kDay + int64_t{kEndTime[1]} * 3600 - 28800;
}

int64_t ArenaRules::BeginMoment(int64_t now, int64_t localOffset) {
    // The search runs in local seconds and the offset comes off again on return. At exactly 16:00
    // the answer is 16:00 itself; at 22:30 today's hours have passed and day 1 gives tomorrow's
    // 12:00.
    const int64_t local = now + localOffset;
    const int64_t midnight = FloorDiv(local, kDay) * kDay;
    for (int day = 0; day < 2; ++day)
        for (int hour : kStartTimeHour) {
            const int64_t at = midnight + day * kDay + int64_t{hour} * 3600;
            if (at >= local) return at - localOffset;
        }
    return midnight + kDay + int64_t{kStartTimeHour[0]} * 3600 - localOffset;
}

int64_t ArenaRules::LocalOffset() {
    const eng::Clock& clock = eng::Clock::Current();
    const int64_t epoch = eng::DateTime{1970, 1, 1, 0, 0, 0}.TotalSeconds();
    return clock.LocalNow().TotalSeconds() - epoch - clock.UtcSeconds();
}

std::string ArenaRules::Countdown(int64_t seconds) {
    const int64_t s = std::max<int64_t>(seconds, 0);
    // Seconds are dropped: 93784 (1 day, 2 hours, 3 minutes, 4 seconds) gives "01:02:03".
    return eng::Format("{0:D2}:{1:D2}:{2:D2}", static_cast<long long>(s / kDay),
                       static_cast<long long>(s % kDay / 3600),
                       static_cast<long long>(s / 60 - s / 3600 * 60));
}

std::string ArenaRules::SignUpCountdown(int64_t seconds) {
    const int64_t s = std::max<int64_t>(seconds, 0);
    return eng::Format("{0:D2}:{1:D2}:{2:D2}", static_cast<long long>(s / 3600),
                       static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
}

float ArenaRules::WinChance(int rowPower, int playerPower) {
    if (playerPower > rowPower) return 1;
    const float row = static_cast<float>(rowPower), player = static_cast<float>(playerPower);
    // Never divides by a power of 0: a row that is not below 1.1 x 0 leaves no chance.
    if (!(row < 1.1f * player)) return 0;
    // A player of 100 against a row of 105 gets 1 - 10 * 5 / 100 = 0.5; equal powers give 1.
    return 1 - 10 * (row - player) / player;
}

bool ArenaRules::Wins(int rowPower, int playerPower, float draw) {
    if (playerPower > rowPower) return true;
    // The comparison is strict, so a chance of 0 loses even with a draw of 0.
    return draw < WinChance(rowPower, playerPower);
}

std::array<int, 5> ArenaRules::RivalPowers(int rowPower, const std::function<float()>& draw) {
    std::array<int, 5> p{};
    long long sum = 0;
    for (int k = 0; k < 4; ++k) {
        const float share = draw ? draw() : 0.2f;
        p[k] = eng::SaturateToInt(share * static_cast<float>(rowPower));
        sum += p[k];
    }
    // The fifth part takes whatever the others leave: of 1000, parts of 150, 250, 200 and 250
    // leave 150.
    p[4] = eng::ClampToInt(static_cast<long long>(rowPower) - sum);
    return p;
}

std::array<int, 5> ArenaRules::RivalIds(int profitCount, const std::function<int(int n)>& pick) {
    std::array<int, 5> ids{};
    std::vector<int> pool;
    for (int i = 0; i < profitCount; ++i) pool.push_back(i);
    for (int k = 0; k < 5; ++k) {
        if (pool.empty()) {
            // Fewer items than roles: the rest repeat the first ones.
            ids[k] = profitCount > 0 ? ids[k % std::max(profitCount, 1)] : 0;
            continue;
        }
        const int n = static_cast<int>(pool.size());
        // The clamp keeps a bad pick inside the pool; erasing the chosen entry below is what keeps
        // the ids different.
        const int at = std::clamp(pick ? pick(n) : 0, 0, n - 1);
        ids[k] = pool[at];
        pool.erase(pool.begin() + at);
    }
    return ids;
}

int ArenaRules::Grow(int power, float factor) {
    return eng::SaturateToInt(factor * static_cast<float>(power));
}
