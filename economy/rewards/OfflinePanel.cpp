/*
 * Shows what the player earned while away and pays it out by one of two routes. UpdateShow stores
 * the time and works out the income that both routes read later. Collect adds it to the wallet at
 * once, while Video waits for the ad's callback and AdReward then hands a multiplied amount to the
 * reward popup. Both routes end in ClosePanel, which lets the owner release the panel, so a value
 * needed after that has to be in a local first.
 */
#include "economy/rewards/OfflinePanel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "economy/rewards/RewardPanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsController.h"
#include "framework/ads/IntersPanel.h"
#include "framework/foundations/Model.h"
#include "framework/shell/OfflineIncome.h"
#include "framework/shell/View.h"
#include "framework/tools/CurrencyAnim.h"

OfflinePanel::OfflinePanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("OfflinePanel needs the root of its template (got none)");
    gold = &eng::Bind<eng::Text>(r, "gold");
    des = &eng::Bind<eng::Text>(r, "des");
    eng::Bind<eng::Text>(r, "title").text = Model::Text(kTitleText);
    eng::Bind<eng::Text>(r, "adBtn/Text").text = Model::Text(kAdText);
    eng::Image& light = eng::Bind<eng::Image>(r, "light");
    eng::tw::DOFade(&light, 0.f, 0.7f)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetLink(r);
    eng::Bind<eng::Button>(r, "closeBtn").onClick.AddListener([this] { Collect(); }, r);
    eng::Bind<eng::Button>(r, "adBtn").onClick.AddListener([this] { Video(); }, r);
}

OfflinePanel::~OfflinePanel() {
    if (eng::Node* n = root.get()) eng::Destroy(n);
}

void OfflinePanel::UpdateShow(int s) {
    offlineTime = s;
    // Minutes are the whole minutes less those already counted as hours: 3725 s gives 1 h, 62 - 60
    // = 2 min and 5 s, shown as 01:02:05.
    des->text = eng::Format("{0}\n<color=red>{1:D2}:{2:D2}:{3:D2}</color>", Model::Text(kAwayText), s / 3600,
                            s / 60 - (s / 3600) * 60, s % 60);
    const int paid = OfflineIncome::PaidSeconds(s, OfflineIncome::Current());
    GamePanel* wallet = GamePanel::Main();
    income = wallet ? wallet->Income(paid) : BigNum::Value{};
    gold->text = "+" + BigNum::Show(income);
}

void OfflinePanel::Collect() {
    GamePanel* wallet = GamePanel::Main();
    // The window stays open here, so the income is not lost with it.
    if (!wallet) return eng::log::Error("OfflinePanel: nothing paid, the game scene has no main screen");
    wallet->SetGold(BigNum::Add(wallet->Gold(), income));
    if (View::instance->goldAnim) View::instance->goldAnim->PlayCurrencyAnim(root->position());
    ClosePanel();
}

void OfflinePanel::Video() {
    IAds* ads = AdsController::instance().AdsInstance();
    if (!ads) return;
    // The answer comes later: it pays only while this window still exists.
    const eng::Ref<eng::Node> alive = root;
    // The callback holds a raw this, which is valid only as long as the panel is, so it tests its
    // own copy of the node reference before calling in.
    ads->PlayStimulateAds(
        [this, alive] {
            if (alive) AdReward();
        },
        AdsController::PosName(AdsController::AdPos::Offline));
}

void OfflinePanel::AdReward() {
    const float factor = Model::instance ? Model::instance->GlobalFloat("offlineIncomeAd") : 1.f;
    // Worked out before the close because income is a member of the panel that ClosePanel
    // releases.
    const BigNum::Value amount = BigNum::Multiply(income, factor);
    ClosePanel();  // this panel is gone from here on
    if (View::instance && View::instance->rewardPanel) View::instance->rewardPanel->OpenPanel(amount);
    AdsController::instance().AdsCallback(AdsController::AdPos::Offline);
}

void OfflinePanel::ClosePanel() {
    int open = 0;
    if (View::instance && View::instance->gamePanel)
        for (const auto& item : View::instance->gamePanel->profitList)
            if (item->isOpen) ++open;
    // Decided while the members can still be read; the offer itself starts last, from this local
    // alone.
    const bool offer = offlineTime > kInterstitialAfter && Model::instance &&
                       open >= Model::instance->GlobalInt("InterstitialAdOpen");
    if (View::instance) {
        View::instance->offlinePanel = nullptr;
        // Paid in this same frame: the offer never comes back.
        OfflineIncome::Collected();
    }
    if (eng::Node* n = root.get()) eng::Destroy(n);
    // Releases this panel: nothing of it is touched after this line.
    if (auto release = std::move(onClosed)) release();
    if (offer) IntersPanel::Build();
}
