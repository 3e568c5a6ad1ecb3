/*
 * Sends each payment to one destination: a filled slot first, otherwise the game's own windows or
 * wallet. The Show functions try the popup and fall back to the matching Pay function, while
 * RevealCards falls back to adding the cards directly.
 */
#include "goals/GoalRewards.h"

#include "economy/GamePanel.h"
#include "economy/rewards/RewardPanel.h"
#include "engine/base/Log.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "goals/TreasureChestShowResultPanel.h"

namespace {

RewardPanel* Popup() {
    return View::instance ? View::instance->rewardPanel : nullptr;
}

void GrantCards(const std::vector<std::string>& cardIds) {
    if (!Model::instance) return;
    for (const std::string& id : cardIds) {
        try {
            // An id such as "abc", or one too large for int, makes stoi throw; the catch sits
            // inside the loop, so the remaining cards are still added.
            Model::instance->HavePropListAdd(std::stoi(id));
        } catch (const std::exception&) {
            eng::log::Error("GoalRewards: card id \"" + id + "\" is not a number; skipped");
        }
    }
}

}  // namespace

void GoalRewards::PayDiamonds(int amount) {
    if (diamonds) return diamonds(amount);
    if (GamePanel* game = GamePanel::Main()) game->SetDiamond(game->Diamond() + amount);
}

void GoalRewards::PayGold(const BigNum::Value& amount) {
    if (gold) return gold(amount);
    if (GamePanel* game = GamePanel::Main()) game->SetGold(BigNum::Add(game->Gold(), amount));
}

void GoalRewards::PayCards(const std::vector<std::string>& cardIds) {
    if (cards) return cards(cardIds);
    GrantCards(cardIds);
}

void GoalRewards::RevealCards(const std::vector<std::string>& cardIds) {
    if (revealCards) return revealCards(cardIds);
    if (View::instance && View::instance->treasureChestShowResultPanel)
        return View::instance->treasureChestShowResultPanel->OpenPanel(cardIds);
    GrantCards(cardIds);
}

void GoalRewards::ShowDiamonds(int amount) {
    RewardPanel* popup = Popup();
    // Returning here keeps the payment single, since the popup pays by itself when it opens.
    if (diamonds || !popup) return PayDiamonds(amount);
    popup->OpenPanel(amount);
}

void GoalRewards::ShowGold(const BigNum::Value& amount) {
    RewardPanel* popup = Popup();
    if (gold || !popup) return PayGold(amount);
    popup->OpenPanel(amount);
}

void GoalRewards::ShowCards(const std::vector<std::string>& cardIds) {
    // Tested before the cards slot: three cards may go to that slot or the popup, four go to
    // RevealCards even when the slot is filled.
    if (static_cast<int>(cardIds.size()) > kPopupCards) return RevealCards(cardIds);
    RewardPanel* popup = Popup();
    if (cards || !popup) return PayCards(cardIds);
    popup->OpenPanel(cardIds);
}
