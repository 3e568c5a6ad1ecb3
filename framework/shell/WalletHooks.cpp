/*
 * Sends each wallet read or diamond payment to its hook when one is set, and otherwise falls back
 * to saved data or zero.
 */
#include "framework/shell/WalletHooks.h"

#include "framework/foundations/LocalData.h"

BigNum::Value WalletHooks::Gold() {
    return gold ? gold() : LocalData::GetBigNum("gold");
}

int WalletHooks::Diamond() {
    return diamond ? diamond() : LocalData::GetInt("diamond");
}

int WalletHooks::Power() {
    return power ? power() : 0;
}

void WalletHooks::PayInterstitialDiamonds(int diamonds) {
    if (payInterstitialDiamonds) {
        payInterstitialDiamonds(diamonds);
        return;
    }
    LocalData::SetInt("diamond", LocalData::GetInt("diamond") + diamonds);
    // Only gains count here: paying 5 raises both keys by 5, while -5 changes "diamond" alone.
    if (diamonds > 0) LocalData::SetInt("totalDiamond", LocalData::GetInt("totalDiamond") + diamonds);
}

void WalletHooks::Clear() {
    gold = nullptr;
    diamond = nullptr;
    power = nullptr;
    payInterstitialDiamonds = nullptr;
}
