#pragma once
// Calls from the battles into panels built above them (the game's composition fills these at boot).
#include <functional>
#include <string>
#include <vector>

struct BattleHooks {
    // The card reveal of a victory's four or more cards, which the victory granted already (its list entry,
    // showing owned cards). Its close hands over to the boss battle (drop the poster, close the battle).
    // Unfilled: that hand-over runs directly.
    static inline std::function<void(const std::vector<std::string>& ids)> cardReveal;
    // The call with its stand-in.
    static void OpenCardReveal(const std::vector<std::string>& ids);
    // Grants the cards (ids as texts; one that is not a card of "Data/item" is logged and skipped).
    static void GrantCards(const std::vector<std::string>& ids);
    static void Clear() { cardReveal = nullptr; }
};
