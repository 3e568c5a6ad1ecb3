#pragma once
// The overlay over a locked profit item: its unlock price and a buy button (items 4 and 9 also an ad button).
// The buttons show only once the previous item is open, so the items open in order. Buying opens the
// character card; closing the card performs the purchase, opens the curtains and lets the character walk in.
//
// Built by the item's start-up step on an instance of kTemplate under the item's root (the instance is named
// "unlockProfit(Clone)", the name the tutorial finds it by). Listens to UpdateGold (button state) and
// UnlockProfit (the next item's buttons); broadcasts UnlockProfit with the id once the purchase is done.
#include <functional>
#include <string>

#include "economy/AffordGlow.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/Profit.h"

class UnlockProfit {
  public:
    using Purchase = std::function<void(bool isCost)>;
    using Action = std::function<void()>;

    // go: the overlay's root; showPrice: the price text the item shows; purchase: the item's purchase (true =
    // pay in gold); unlockAnim: the character's appearance. Throws eng::ResourceError naming a missing part.
    UnlockProfit(eng::Node* go, const std::string& showPrice, const BigNum::Value& price,
                 const Profit& profit, Purchase purchase, Action unlockAnim);
    ~UnlockProfit();
    UnlockProfit(const UnlockProfit&) = delete;
    UnlockProfit& operator=(const UnlockProfit&) = delete;

    // UpdateGold: the buy button is enabled (and glows) while the gold covers the price.
    void Handler(const BigNum::Value& gold);
    // UnlockProfit: the previous item opened, so this overlay shows its buttons.
    void UnlockHandler(int id);
    // Opens the character card; the purchase runs when it closes. mask: the item's frame, shown again at the
    // end.
    void Unlock(eng::Node* mask, const Profit& profit, Purchase purchase, Action unlockAnim, bool isCost);

    eng::Ref<eng::Node> go;
    eng::Ref<eng::Node> content;
    BigNum::Value price{0, 0};
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Image> breath;
    int id = 0;

    static constexpr const char* kTemplate = "Prefab/unlockProfit";
    static constexpr const char* kAdBtnTemplate = "Prefab/adBtn";
    static constexpr int kOpenTextId = 111;
    static constexpr int kAdTextId = 341;
    static constexpr float kCurtainSeconds = 1.5f;
    // The items that can also be opened by watching a rewarded video.
    static bool HasAdUnlock(int profitId) { return profitId == 4 || profitId == 9; }

  private:
    void OnGoldUnlock();
    void OnAdUnlock();
    // The continuation once the card is closed.
    void Finish(eng::Node* mask, Purchase purchase, Action unlockAnim, bool isCost);
    void Unsubscribe();

    Profit profit_;
    Purchase purchase_;
    Action unlockAnim_;
    eng::Ref<eng::Node> itemMask_;
    AffordGlow glow_;
    bool unlocking_ = false;
    eng::Liveness alive_;
};
