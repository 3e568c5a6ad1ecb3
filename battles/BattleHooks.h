#pragma once
// Calls from the battles into panels built above them (the game's composition fills these at boot).
#include <functional>
#include <string>
#include <vector>

struct BattleHooks {
    // The card reveal of a victory that pays four or more cards (its list entry, which grants them). Its
    // close hands over to the boss battle (drop the poster, close the battle). Unfilled: each card is granted
    // at once and that hand-over runs directly.
    static inline std::function<void(const std::vector<std::string>& ids)> cardReveal;
    // The call with its stand-in.
    static void OpenCardReveal(const std::vector<std::string>& ids);
    // Grants the cards (ids as texts; one that is not a number is logged and skipped).
    static void GrantCards(const std::vector<std::string>& ids);
    static void Clear() { cardReveal = nullptr; }
};
