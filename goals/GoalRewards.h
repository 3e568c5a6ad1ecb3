#pragma once
// How the goals pay: the shared reward popup (gold, diamonds, up to three cards) and the animated card reveal
// (more cards, View::instance->treasureChestShowResultPanel). A filled slot replaces its window; without the
// window a reward is paid at once (gold and diamonds through the wallet, cards into the owned cards).
#include <functional>
#include <string>
#include <vector>

#include "framework/foundations/BigNum.h"

struct GoalRewards {
    // Unfilled: adds the diamonds to the wallet.
    static inline std::function<void(int diamonds)> diamonds;
    // Unfilled: adds the gold to the wallet.
    static inline std::function<void(const BigNum::Value& gold)> gold;
    // The popup's card form (at most kPopupCards ids). Unfilled: adds each card to the owned cards.
    static inline std::function<void(const std::vector<std::string>& cardIds)> cards;
    // Replaces the card reveal's list entry (which grants the cards; without a reveal each card is owned at
    // once).
    static inline std::function<void(const std::vector<std::string>& cardIds)> revealCards;

    static void PayDiamonds(int amount);
    static void PayGold(const BigNum::Value& amount);
    static void PayCards(const std::vector<std::string>& cardIds);
    static void RevealCards(const std::vector<std::string>& cardIds);
    // Empties every slot (a new boot fills them again).
    static void Clear() { diamonds = nullptr, gold = nullptr, cards = nullptr, revealCards = nullptr; }

    // The popup shows at most this many cards; larger card rewards go to the reveal.
    static constexpr int kPopupCards = 3;
};
