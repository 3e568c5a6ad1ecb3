/*
 * Computes a fighter's strength and what its strike leaves of the target, in long long so that
 * sums of large ints cannot overflow before the clamp.
 */
#include "battles/BossBattleRole.h"

#include <algorithm>

int BossBattleRole::value() const {
    const long long v = static_cast<long long>(baseValue) + clickValue;
    return static_cast<int>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
}

void BossBattleRole::Attack(BossBattleRole& target) const {
    if (isPlayer) {
        // A target at 100 struck by 30 + 5 keeps 65; struck by 120 it stops at 0.
        const long long left = static_cast<long long>(target.baseValue) - baseValue - clickValue;
        target.baseValue = static_cast<int>(std::clamp<long long>(left, 0, 2147483647LL));
    } else {
        target.baseValue = 0;
        target.clickValue = 0;
    }
}
