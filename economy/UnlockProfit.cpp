/*
 * Turns a tap on a locked item's overlay into one purchase, whether paid in gold or by a video.
 * Both button handlers end in Unlock, which hides the buttons and hands a continuation to the
 * character card. When the card calls it, Finish makes the purchase, starts the curtains,
 * broadcasts the id and at last destroys the overlay. Card, video and tween answer late, so each
 * of their callbacks carries a liveness token and tests it before touching this object.
 */
#include "economy/UnlockProfit.h"

#include "economy/GamePanel.h"
#include "economy/ProfilePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Log.h"
#include "engine/platform/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

namespace {

// Points at the main screen's own balance, or is null while that screen doesn't exist. Callers
// test for null and use the pointer at once instead of storing it.
const BigNum::Value* WalletGold() {
    if (!View::instance || !View::instance->gamePanel) return nullptr;
    return &View::instance->gamePanel->Gold();
}

}  // namespace

// Parts are bound before the event listeners are added, so a missing part throws while EventCenter
// holds no callback to this half-built object.
UnlockProfit::UnlockProfit(eng::Node* overlay, const std::string& showPrice, const BigNum::Value& p,
                           const Profit& profit, Purchase purchase, Action unlockAnim)
    : go(overlay),
      price(p),
      id(profit.id),
      profit_(profit),
      purchase_(std::move(purchase)),
      unlockAnim_(std::move(unlockAnim)) {
    if (!overlay) throw std::invalid_argument("UnlockProfit needs the root of its overlay (got none)");
    const Model* model = Model::instance;
    content = eng::BindNode(overlay, "content");
    btn = &eng::Bind<eng::Button>(overlay, "content/openBtn");
    breath = &eng::Bind<eng::Image>(overlay, "content/breath");
    eng::Bind<eng::Text>(overlay, "content/openBtn/Text").text = model ? model->GetLanguage(kOpenTextId) : "";
    eng::Bind<eng::Text>(overlay, "content/priceText").text = showPrice;

    // The item's own frame stays hidden while the curtains cover it.
    if (eng::Node* parent = overlay->parent()) {
        // Hidden by scale, not by deactivation; the end of Finish sets the scale back to 1.
        itemMask_ = eng::BindNode(parent, "mask");
        itemMask_->localScale = {0, 0, 0};
    }

    // Items open in order: the buttons show once the previous item is open.
    bool previousOpen = id == 0;
    // The id doubles as the index into profitList: item 4 looks at list[3]. If that entry doesn't
    // exist yet, the buttons stay hidden until the broadcast for id 3 arrives.
    if (id > 0 && View::instance && View::instance->gamePanel) {
        const auto& list = View::instance->gamePanel->profitList;
        const size_t previous = static_cast<size_t>(id - 1);
        previousOpen = previous < list.size() && list[previous]->isOpen;
    }
    content->SetActive(previousOpen);

    // The ad button is created under content, so it shows and hides together with the gold button.
    if (HasAdUnlock(id)) {
        eng::Node* ad = eng::Templates::Instantiate(kAdBtnTemplate, content.get());
        eng::Bind<eng::Text>(ad, "Text").text = model ? model->GetLanguage(kAdTextId) : "";
        eng::Bind<eng::Button>(ad, "").onClick.AddListener([this] { OnAdUnlock(); }, ad);
    }
    btn->onClick.AddListener([this] { OnGoldUnlock(); }, btn.get());

    // Sets the button from the present balance; otherwise it would keep the template's state until
    // the next UpdateGold. Needs btn, breath and price to be set already.
    if (const BigNum::Value* gold = WalletGold()) Handler(*gold);
    EventCenter::AddListener<BigNum::Value>(EventName::UpdateGold, this,
                                            [this](BigNum::Value g) { Handler(g); });
    EventCenter::AddListener<int>(EventName::UnlockProfit, this,
                                  [this](int unlocked) { UnlockHandler(unlocked); });
}

// The listeners capture this, so they must go before the object does. After a finished unlock they
// are already gone and the removal simply runs again.
UnlockProfit::~UnlockProfit() {
    alive_.End();
    EventCenter::RemoveAllOf(this);
}

void UnlockProfit::Unsubscribe() {
    EventCenter::RemoveAllOf(this);
}

// Gold equal to the price is enough: 100 against a price of 100 enables the button.
void UnlockProfit::Handler(const BigNum::Value& gold) {
    if (!btn) return;
    glow_.Update(BigNum::CompareTo(gold, price) >= 0, *btn, breath.get());
}

// Reacts only to the direct predecessor: the overlay of item 5 ignores every id but 4.
void UnlockProfit::UnlockHandler(int unlocked) {
    if (unlocked + 1 == id && content) content->SetActive(true);
}

// Compares the live balance again at the tap, since the button state dates from the last update.
// Nothing is deducted here; the true flag travels on to the purchase callback.
void UnlockProfit::OnGoldUnlock() {
    const BigNum::Value* gold = WalletGold();
    if (!btn || !btn->interactable || !gold || BigNum::CompareTo(*gold, price) < 0) return;
    Unlock(itemMask_.get(), profit_, purchase_, unlockAnim_, true);
}

void UnlockProfit::OnAdUnlock() {
    IAds* ads = AdsController::instance().AdsInstance();
    if (!ads) {
        eng::log::Warning("UnlockProfit: no ad provider is installed; the ad unlock of item " +
                          std::to_string(id) + " does nothing");
        return;
    }
    auto alive = alive_.Token();
    // The overlay may be gone when the video ends, for example after a gold purchase. Then the
    // unlock is skipped, but AdsCallback is still told.
    ads->PlayStimulateAds(
        [this, alive] {
            if (alive) Unlock(itemMask_.get(), profit_, purchase_, unlockAnim_, false);
            AdsController::instance().AdsCallback(AdsController::AdPos::UnlockProfit);
        },
        AdsController::PosName(AdsController::AdPos::UnlockProfit));
}

void UnlockProfit::Unlock(eng::Node* mask, const Profit& profit, Purchase purchase, Action unlockAnim,
                          bool isCost) {
    // One unlock per overlay: a late ad reward after a gold purchase (or the other way round) changes
    // nothing.
    if (unlocking_ || !go) return;
    // Never set back, so the overlay is spent from here on, even while the card is still open.
    unlocking_ = true;
    if (content) content->SetActive(false);
    eng::Ref<eng::Node> maskRef = mask;
    auto alive = alive_.Token();
    // Holds its own copies of the callbacks and a Ref to the mask, because the card may stay open
    // for any length of time.
    auto finish = [this, alive, maskRef, purchase, unlockAnim, isCost] {
        if (alive) Finish(maskRef.get(), purchase, unlockAnim, isCost);
    };
    ProfilePanel* card = View::instance ? View::instance->profilePanel : nullptr;
    if (card) {
        card->OpenPanel(profit, finish);
    } else {
        eng::log::Error("UnlockProfit: the character card is missing; item " + std::to_string(profit.id) +
                        " opens without it");
    }
    eng::Services::Analytics().Track("UnlockProfit", {{"ID", profit.id}});
    // Runs last because finish can destroy the overlay, while profit may refer to this object's
    // own member, which the tracking call above still reads.
    if (!card) finish();
}

// The purchase comes before the broadcast, so listeners hear of the unlock once the item has been
// bought. The overlay is looked up again after the purchase callback. A curtain part that isn't
// found is skipped.
void UnlockProfit::Finish(eng::Node* mask, Purchase purchase, Action unlockAnim, bool isCost) {
    if (purchase) purchase(isCost);
    eng::Node* overlay = go.get();
    if (!overlay) return;
    if (eng::Node* ownMask = overlay->Find("mask"))
        if (auto* img = ownMask->GetComponent<eng::Image>())
            eng::tw::DOFade(img, 0.f, kCurtainSeconds).SetEase(eng::Ease::Linear);
    if (eng::Node* left = overlay->Find("left"))
        eng::tw::DOScaleX(left, 0.f, kCurtainSeconds).SetEase(eng::Ease::Linear);
    EventCenter::Broadcast(EventName::UnlockProfit, id);
    eng::Node* right = overlay->Find("right");
    eng::Ref<eng::Node> maskRef = mask;
    auto alive = alive_.Token();
    // Nothing of this object is used after Destroy; unlockAnim is the lambda's own copy for that
    // reason.
    auto done = [this, alive, maskRef, unlockAnim] {
        if (!alive) return;
        if (eng::Node* m = maskRef.get()) m->localScale = {1, 1, 1};
        Unsubscribe();
        if (eng::Node* o = go.get()) eng::Destroy(o);
        if (unlockAnim) unlockAnim();
    };
    // The mask fade and both curtains share one duration, so the right curtain's end stands for
    // all three. Without a right curtain the overlay is removed at once.
    if (right)
        eng::tw::DOScaleX(right, 0.f, kCurtainSeconds).SetEase(eng::Ease::Linear).OnComplete(done);
    else
        done();
}
