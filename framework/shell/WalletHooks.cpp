/*
 * Each call tests its slot afresh, so filling or clearing one takes effect at the next call.
 */
#include "framework/shell/WalletHooks.h"

#include "framework/foundations/LocalData.h"

BigNum::Value WalletHooks::Gold() {
    return gold ? gold() : LocalData::GetBigNum("gold", {0, 0}, {0, 0});
}

int WalletHooks::Diamond() {
    return diamond ? diamond() : LocalData::GetInt("diamond", 0, LocalData::kCountLimit);
}

int WalletHooks::Power() {
    return power ? power() : 0;
}

void WalletHooks::PayInterstitialDiamonds(int diamonds) {
    if (payInterstitialDiamonds) {
        payInterstitialDiamonds(diamonds);
        // Going on would add the amount to the saved keys on top of the slot's payment.
        return;
    }
    LocalData::AddInt("diamond", diamonds);
    // An amount of -5 lowers "diamond" but leaves "totalDiamond" as it was.
    if (diamonds > 0) LocalData::AddInt("totalDiamond", diamonds);
}

void WalletHooks::Clear() {
    gold = nullptr;
    diamond = nullptr;
    power = nullptr;
    payInterstitialDiamonds = nullptr;
}
