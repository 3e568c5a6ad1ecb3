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
    // The reward popup's card form: shows and grants the cards, then runs `closeAction` when it closes.
    // Unfilled: the cards are granted at once and closeAction runs directly.
    static inline std::function<void(const std::vector<std::string>& ids, std::function<void()> closeAction)>
        rewardCards;

    // The two calls with their stand-ins.
    static void OpenCardReveal(const std::vector<std::string>& ids);
    static void OpenRewardCards(const std::vector<std::string>& ids, std::function<void()> closeAction);
    static void Clear() {
        cardReveal = nullptr;
        rewardCards = nullptr;
    }
};
