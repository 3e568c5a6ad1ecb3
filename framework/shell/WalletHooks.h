#pragma once
// The wallet and the power total belong to the main screen (economy); the shell reads and pays them through
// these slots, which the game's composition fills at boot. An unfilled slot (the shell on its own) reads and
// writes the saved keys the main screen keeps ("gold", "diamond", "totalDiamond") and counts the power as 0.
#include <functional>

#include "framework/foundations/BigNum.h"

struct WalletHooks {
    static inline std::function<BigNum::Value()> gold;
    static inline std::function<int()> diamond;
    static inline std::function<int()> power;
    // Pays the interstitial offer's diamonds (the game: through the reward popup, which the player then
    // closes).
    static inline std::function<void(int diamonds)> payInterstitialDiamonds;

    static BigNum::Value Gold();
    static int Diamond();
    static int Power();
    static void PayInterstitialDiamonds(int diamonds);
    // Empties every slot (a new boot fills them again).
    static void Clear();
};
