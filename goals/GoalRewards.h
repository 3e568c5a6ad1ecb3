#pragma once
// How the goals pay: the shared reward popup (gold, diamonds, up to three cards) and the animated card reveal
// (more cards). The game's composition fills these slots at boot with the popup and the reveal; an unfilled
// slot pays at once without a window (gold and diamonds through the wallet, cards into the owned cards).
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
    // Replaces the card reveal's list entry (View::instance->treasureChestShowResultPanel, which grants the
    // cards). Unfilled and without a reveal: adds each card to the owned cards.
    static inline std::function<void(const std::vector<std::string>& cardIds)> revealCards;

    static void PayDiamonds(int amount);
    static void PayGold(const BigNum::Value& amount);
    static void PayCards(const std::vector<std::string>& cardIds);
    static void RevealCards(const std::vector<std::string>& cardIds);
    // The same payments shown in the reward popup (View::instance->rewardPanel, which pays as it opens)
    // unless the slot is filled or the game has no popup; then as above. More than three cards go to
    // RevealCards.
    static void ShowDiamonds(int amount);
    static void ShowGold(const BigNum::Value& amount);
    static void ShowCards(const std::vector<std::string>& cardIds);
    // Empties every slot (a new boot fills them again).
    static void Clear() { diamonds = nullptr, gold = nullptr, cards = nullptr, revealCards = nullptr; }

    // The popup shows at most this many cards; larger card rewards go to the reveal.
    static constexpr int kPopupCards = 3;
};
