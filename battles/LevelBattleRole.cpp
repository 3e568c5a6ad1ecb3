#include "battles/LevelBattleRole.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace {

// The blow after a parry: the fraction is worked out in single precision, as the rules are tuned on it
// (0.7f x 1000 gives 700, where a double product would give 699).
int Blocked(int blow, float block) {
    const float kept = 1.0f - block;
    const float product = kept * static_cast<float>(blow);
    return eng::SaturateToInt(std::trunc(product));
}

void TakeBlow(LevelBattleRole& role, int loss) {
    const long long left = static_cast<long long>(role.value) - loss;
    role.value = static_cast<int>(std::max<long long>(0, left));
}

}  // namespace

float LevelBattleRole::Parry(const LevelBattleRole& attacker, const LevelBattleRole& damager, bool restrain) {
    if (!restrain) return 0;
    constexpr float kLow = 0.05f, kHigh = 0.5f;
    if (attacker.value <= 0) return kLow;
    const float chance =
        0.75f - 0.5f * static_cast<float>(damager.value) / static_cast<float>(attacker.value);
    return std::clamp(chance, kLow, kHigh);
}

void LevelBattleRole::Attack(LevelBattleRole& damager, bool attackerRestrain, bool damagerRestrain,
                             bool& attackerParry, bool& damagerParry, const Draw& draw, float block) {
    const int d0 = damager.value;
    const int p0 = value;
    const float x1 = draw ? draw() : 1.0f;
    attackerParry = x1 < Parry(*this, damager, attackerRestrain);
    const float x2 = draw ? draw() : 1.0f;
    damagerParry = x2 < Parry(damager, *this, damagerRestrain);
    TakeBlow(damager, damagerParry ? Blocked(p0, block) : p0);
    TakeBlow(*this, attackerParry ? Blocked(d0, block) : d0);
}
