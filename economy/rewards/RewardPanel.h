#pragma once
// The shared reward popup: pays gold, diamonds or prop cards the moment it opens, shows them, and on its
// "confrim" button plays the coin or diamond fly-ins and runs the caller's callback. Resident: the game
// builds it once from kTemplate on the canvas and keeps it in View::instance->rewardPanel.
//
//     RewardPanel& reward = *View::instance->rewardPanel;
//     reward.OpenPanel(BigNum::Value{1.5f, 2}, [] { ... });   // gold: credited now, fly-in and callback at
//     close reward.OpenPanel(20);                                  // diamonds (adds to "totalDiamond" too)
//     reward.OpenPanel(std::vector<int>{3, 7}, onClosed);    // cards: both owned at once
//
// Counts are typed (BigNum gold, int diamonds): what the label shows is what was credited. Two currency
// rewards before a close are both credited and play both fly-ins. A card reward replaces the pending fly-ins
// (they are dropped, not played) but keeps the currency caller's callback. At close every fly-in runs first,
// then the card callback (they share callBack_1), then the currency callback (callBakc_2); each runs once.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/BigNum.h"

class GamePanel;

class RewardPanel {
  public:
    enum class Type { gold = 0, diamond = 1 };

    // One card slot under "reward_1".
    struct Card {
        eng::Ref<eng::Node> card;
        eng::Ref<eng::Image> frame;  // the slot's own image
        eng::Ref<eng::Image> head;   // "Image": the character picture
        eng::Ref<eng::Image> type;   // "type": the card-type icon
        eng::Ref<eng::Text> des;     // "des": the card-type caption
        eng::Ref<eng::Text> amount;  // "amount": what the card gives, as the card list words it
    };

    // root: an instance of kTemplate. Hides it, binds the parts and captions, wires "confrim". Throws
    // eng::ResourceError naming a missing part.
    explicit RewardPanel(eng::Node* root);
    ~RewardPanel();
    RewardPanel(const RewardPanel&) = delete;
    RewardPanel& operator=(const RewardPanel&) = delete;

    // Gold: adds `gold` to the wallet now, shows "+" and its text, queues the coin fly-in. A negative or zero
    // amount is shown and paid as given (callers pay gains).
    void OpenPanel(const BigNum::Value& gold, std::function<void()> callback = {});
    // Diamonds: adds `diamonds` to the wallet now (and to "totalDiamond"), shows "+n", queues the diamond
    // fly-in.
    void OpenPanel(int diamonds, std::function<void()> callback = {});
    // Cards by id ("Data/item"). Ids that are no card (unknown or not a whole number) are skipped and logged
    // before anything is credited. Every other card is owned at once; the first slots show them in order
    // (more cards than slots: all are owned, the extra ones are not shown, and it is logged). `callback` runs
    // at close.
    void OpenPanel(const std::vector<std::string>& ids, std::function<void()> callback = {});
    void OpenPanel(const std::vector<int>& ids, std::function<void()> callback = {});
    // The gold popup for gold already paid (credited when the reward was taken): shown, not credited.
    void ShowPaidGold(const BigNum::Value& gold, std::function<void()> callback = {});
    // The same for cards the player owns already (granted when the reward was won): shown, not credited.
    void ShowOwnedCards(const std::vector<std::string>& ids, std::function<void()> callback = {});

    // The "confrim" button: closes the popup, then runs the fly-ins and the callbacks (each once).
    void ClosePanel();

    bool IsOpen() const;
    // The number of card slots under "reward_1".
    int SlotCount() const { return static_cast<int>(cards.size()); }

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Node> reward_0, reward_1;
    eng::Ref<eng::Node> gold, diamond;
    std::vector<Card> cards;
    eng::Ref<eng::Text> goldText, diamondText;
    // At close: the fly-ins this popup queued, or the card caller's callback.
    std::vector<std::function<void()>> callBack_1;
    // At close, after callBack_1: the currency caller's callback.
    std::function<void()> callBakc_2;

    static constexpr const char* kTemplate = "Prefab/rewardPanel";
    static constexpr int kTitleText = 104;
    static constexpr int kConfirmText = 105;
    static constexpr int kDesText = 170;
    static constexpr int kAmountText = 119;  // "效果数值：{0}" with the card's param
    static constexpr const char* kRareFrame = "紫色卡框";
    static constexpr const char* kFrame = "卡框";
    // The caption of a card type (1 levels, 2 income, 3 discount) in the device's script; "" for any other type.
    static std::string TypeCaption(int type);

  private:
    void ShowCurrency(Type type, std::function<void()> callback);
    void ShowGold(const BigNum::Value& gold, std::function<void()> callback, GamePanel* creditTo);
    void PlayFlyIn(Type type);
    static std::vector<int> CardKeys(const std::vector<std::string>& ids);
    void ShowCards(const std::vector<int>& ids, std::function<void()> callback, bool credit = true);
    void Open();
};
