/*
 * Sells two chests in the shop: a common one, limited in number and followed by a cool-down, and a
 * luxury one paid in diamonds. Opened counts and seconds left live in LocalData, and their setters
 * also redraw the matching text, so changes should go through them. The common chest runs from
 * OnCommonBtn, directly or through a video, to AdReward, which starts the countdown;
 * OnCountdownTick lowers the saved seconds and frees the button at 0. The luxury chest is handled
 * by ClickLuxuryBtn alone. Both collect their cards in propsList and must leave it empty for the
 * next opening.
 */
#include "goals/TreasureChestPanel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"
#include "goals/CardDraw.h"
#include "goals/GoalRewards.h"
#include "goals/TreasureChestShowResultPanel.h"

namespace {

// The static empty string keeps the returned reference valid when there is no Model.
const std::string& Text(int id) {
    static const std::string none;
    return Model::instance ? Model::instance->GetLanguage(id) : none;
}

// Minutes are the whole minutes less those already in the hours: 3725 s gives 1 h, 62 - 60 = 2 min
// and 5 s, so "01:02:05".
std::string Clock(int seconds) {
    const int hours = seconds / 3600;
    return eng::Format("{0:D2}:{1:D2}:{2:D2}", hours, seconds / 60 - hours * 60, seconds % 60);
}

// An empty reward list gives 0, so the drawing loops run zero times instead of reading past the
// end.
int First(const std::vector<int>& list) {
    return list.empty() ? 0 : list.front();
}

}  // namespace

// Throws on a null root. The tables are read before any text that depends on them, because
// LuxuryTCCount and Price both use the length of diamondCount.
TreasureChestPanel::TreasureChestPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("TreasureChestPanel needs the root of its template (got none)");
    // Behind the shop's close button.
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    r->localScale = {0, 0, 0};
    const Model* model = Model::instance;
    if (model) {
        commonTCReward = model->GlobalIntList("normalAward");
        luxuryTCReward = model->GlobalIntList("gorgeousAward");
        maxCommonCount = model->GlobalInt("normalDaily");
        commonSum = model->GlobalInt("normalSum");
        luxurySum = model->GlobalInt("gorgeousSum");
        diamondCount = model->GlobalIntList("gorgeousPrice");
        commonCoolingTime = model->GlobalIntList("normalCD");
    }
    eng::Bind<eng::Text>(r, "tipText").text = Text(146);
    eng::Bind<eng::Text>(r, "luxuryNameText").text = Text(147);
    eng::Bind<eng::Text>(r, "luxuryBtn/luxuryBtnText").text = Text(173);
    eng::Bind<eng::Text>(r, "commonNameText").text = Text(148);
    eng::Bind<eng::Text>(r, "luxuryRareRateText").text = eng::Format(Text(109), 1);
    commonTipText = &eng::Bind<eng::Text>(r, "commonTipText");
    commonBtnText = &eng::Bind<eng::Text>(r, "commonBtn/commonBtnText");
    commonBtnText->text = Text(146);
    diamondSpendCountText = &eng::Bind<eng::Text>(r, "luxuryBtn/diamondSpendCountText");
    diamondCountText = &eng::Bind<eng::Text>(r, "diamondCountText");
    luxuryBtnLightImg = &eng::Bind<eng::Image>(r, "luxuryBtnLightImg");
    commonBtnLightImg = &eng::Bind<eng::Image>(r, "commonBtnLightImg");
    adImg = eng::BindNode(r, "commonBtn/Image");
    luxuryBtn = &eng::Bind<eng::Button>(r, "luxuryBtn");
    commonBtn = &eng::Bind<eng::Button>(r, "commonBtn");
    commonBtn->onClick.AddListener([this] { OnCommonBtn(); }, r);
    luxuryBtn->onClick.AddListener([this] { ClickLuxuryBtn(); }, r);
    // Only possible once diamondSpendCountText is bound and the price list is loaded.
    DrawPriceText(LuxuryTCCount());
    EventCenter::AddListener<int>(EventName::OffLineTime, this,
                                  [this](int seconds) { CalculateCoolingTime(seconds); });
}

// Both the countdown's tick and the event listener capture `this`, so neither may outlive the
// panel.
TreasureChestPanel::~TreasureChestPanel() {
    StopCountdown();
    EventCenter::RemoveAllOf(this);
}

// ---- properties ----

int TreasureChestPanel::CommonTCCount() const {
    // A missing or negative maximum is raised to 0, so the last argument never falls below the 0
    // before it.
    return LocalData::GetInt("commonTCCount", 0, std::max(maxCommonCount, 0));
}
void TreasureChestPanel::SetCommonTCCount(int value) {
    LocalData::SetInt("commonTCCount", value);
    DrawCountText();
}
int TreasureChestPanel::LuxuryTCCount() const {
    // The count doubles as an index into the price list, so its upper end is the last price. An
    // empty list would give -1 and is raised to 0.
    return LocalData::GetInt("luxuryTCCount", 0, std::max(static_cast<int>(diamondCount.size()) - 1, 0));
}
void TreasureChestPanel::SetLuxuryTCCount(int value) {
    LocalData::SetInt("luxuryTCCount", value);
    DrawPriceText(value);
}
int TreasureChestPanel::CoolingRemainintTime() const {
    // The longest cool-down in the table is the upper end for the saved seconds; an empty table
    // gives 0.
    const int longest =
        commonCoolingTime.empty() ? 0 : *std::max_element(commonCoolingTime.begin(), commonCoolingTime.end());
    return LocalData::GetInt("commonTCCoolingTime", 0, std::max(longest, 0));
}
// Each change redraws the button, which is how the clock on it advances with every tick.
void TreasureChestPanel::SetCoolingRemainintTime(int value) {
    LocalData::SetInt("commonTCCoolingTime", value);
    DrawCommonBtnText();
}

// Purchases beyond the list keep the last price: with three prices, purchase 5 reads index 2. An
// empty list makes the price 0.
int TreasureChestPanel::Price(int purchase) const {
    if (diamondCount.empty()) return 0;
    return diamondCount[static_cast<size_t>(
        std::clamp(purchase, 0, static_cast<int>(diamondCount.size()) - 1))];
}

// `opened` is the count before the current opening, so the first chest uses entry 0. Later
// openings than the table covers repeat its last entry.
int TreasureChestPanel::CoolingTimeAfter(int opened) const {
    if (commonCoolingTime.empty()) return 0;
    return commonCoolingTime[static_cast<size_t>(
        std::clamp(opened, 0, static_cast<int>(commonCoolingTime.size()) - 1))];
}

// The member pointer chooses which weight column of the same card table is used, so both chests
// share one draw. Without a Model the result is -1.
int TreasureChestPanel::DrawCard(int Propbar::*weight, int r) {
    if (!Model::instance) return -1;
    return CardDraw::PickByWindow(Model::instance->treasureChestPropDic, weight, r);
}

// ---- texts ----

void TreasureChestPanel::DrawCountText() {
    // Shows the openings left, not those used: 2 opened of 5 reads "3/5".
    commonTipText->text =
        eng::Format("{0}:{1}/{2}", Text(149), maxCommonCount - CommonTCCount(), maxCommonCount);
}

void TreasureChestPanel::DrawPriceText(int purchase) {
    diamondSpendCountText->text = std::to_string(Price(purchase));
}

void TreasureChestPanel::DrawCommonBtnText() {
    const int seconds = CoolingRemainintTime();
    // Leaves early while cooling, so the centred label and hidden icon set by AdReward stay as
    // they are under the running clock.
    if (seconds > 0) {
        commonBtnText->text = Clock(seconds);
        return;
    }
    commonBtnText->text = CommonTCCount() < maxCommonCount ? Text(173) : kUsedUp;
    commonBtnText->node()->anchoredPosition = {36, 0};
    adImg->localScale = {1, 1, 1};
}

// ---- the shop's calls ----

void TreasureChestPanel::StartUp() {
    DrawCountText();
    DrawPriceText(LuxuryTCCount());
    DrawCommonBtnText();
    if (CommonReady() && LocalData::GetInt("funcUnlock_" + std::to_string(kShopFeature)) != 0)
        SetShopRed(true);
    else
        StartCountdown(CoolingRemainintTime());
}

// The common chest's glow, icon and button follow CommonReady at the moment of opening; a chest
// that turns ready while the panel is open is handled by OnCountdownTick.
void TreasureChestPanel::OpenPanel() {
    if (GamePanel* game = GamePanel::Main()) diamondCountText->text = std::to_string(game->Diamond());
    transform->localScale = {1, 1, 1};
    Glow(luxuryBtnLightImg.get());
    if (CommonReady()) {
        Glow(commonBtnLightImg.get());
        commonBtn->interactable = true;
        adImg->localScale = {1, 1, 1};
        // The caption for a count of 0 differs because OnCommonBtn opens that chest without a
        // video.
        commonBtnText->text =
            CommonTCCount() == 0 ? eng::Captions::Shown("免费领取") : eng::Captions::Shown("领取");
        commonBtnText->node()->anchoredPosition = {36, 0};
    } else {
        commonBtnText->node()->anchoredPosition = {0, 0};
        commonBtn->interactable = false;
        adImg->localScale = {0, 0, 0};
    }
}

// Hides by scale and leaves the countdown alone, so the cool-down goes on while the panel is
// closed.
void TreasureChestPanel::ClosePanel() {
    StopGlow(luxuryBtnLightImg.get());
    transform->localScale = {0, 0, 0};
    if (CommonReady()) StopGlow(commonBtnLightImg.get());
}

// ---- the cool-down ----

// One countdown at a time: a new one replaces the kept one, so two never run down the same cool-down
// together.
void TreasureChestPanel::StartCountdown(int seconds) {
    // Comes before the checks, so a call with 0 seconds still ends the running countdown.
    StopCountdown();
    if (!Controller::instance || seconds <= 0) return;
    countdown_ = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
        seconds, 1, [this] { OnCountdownTick(); }, nullptr, transform.get()));
}

// The handle is cleared even without a Controller, so a second call finds nothing to stop.
void TreasureChestPanel::StopCountdown() {
    if (countdown_ && Controller::instance) Controller::instance->StopCoroutine(countdown_);
    countdown_ = {};
}

void TreasureChestPanel::OnCountdownTick() {
    // The floor of 1 before subtracting keeps the result at 0 or more: 5 gives 4, and a value that
    // time away already brought to 0 stays 0 and is finished below.
    SetCoolingRemainintTime(std::max(CoolingRemainintTime(), 1) - 1);
    if (CoolingRemainintTime() > 0) return;
    // With all openings used, the end of the cool-down does not free the button.
    if (CommonTCCount() < maxCommonCount) {
        SetShopRed(true);
        Glow(commonBtnLightImg.get());
        commonBtn->interactable = true;
    }
    // The saved seconds decide the end, not the routine's own length. If it started with 600 and
    // time away then took 200, the saved value reaches 0 after 400 ticks and the remaining 200
    // must not run.
    StopCountdown();
}

void TreasureChestPanel::CalculateCoolingTime(int offlineTime) {
    if (offlineTime < 0) return;  // a clock set back
    // Between 0 and the longest cool-down of the table whatever the clock did.
    const int longest =
        commonCoolingTime.empty()
            ? 0
            : std::max(0, *std::max_element(commonCoolingTime.begin(), commonCoolingTime.end()));
    // Subtracts in 64 bits and narrows only after the clamp: 300 s left and 500 s away give -200,
    // stored as 0. A countdown still running then frees the button on its next tick.
    const int64_t left = static_cast<int64_t>(CoolingRemainintTime()) - offlineTime;
    SetCoolingRemainintTime(static_cast<int>(std::clamp<int64_t>(left, 0, longest)));
}

// ---- the common chest ----

void TreasureChestPanel::OnCommonBtn() {
    // A count of 0 means the free chest. For later ones the video's callback leads to AdReward,
    // and without an ad provider the tap does nothing.
    if (CommonTCCount() == 0) {
        AdReward(false);
        return;
    }
    IAds* ads = AdsController::instance().AdsInstance();
    if (!ads) return;
    ads->PlayStimulateAds([this] { AdReward(true); },
                          AdsController::PosName(AdsController::AdPos::NormalBox));
}

void TreasureChestPanel::AdReward(bool viaAd) {
    // Checked again here because a video's callback arrives well after the tap. With a maximum of
    // 5, four opened passes (5 > 5 is false) and five opened is refused.
    if (CoolingRemainintTime() > 0 || CommonTCCount() + 1 > maxCommonCount) return;
    adImg->localScale = {0, 0, 0};
    std::vector<std::string> shown;
    if (!LocalData::GetBool("commonTCGuide")) {
        // The first chest ever also gives the welcome card, in the same popup as the drawn one.
        LocalData::SetBool("commonTCGuide", true);
        if (Model::instance) shown.push_back(Model::instance->GetGlobal("firstCardItem"));
    }
    commonBtnText->node()->anchoredPosition = {0, 0};
    // Read once, before the count goes up, so the cool-down entry and the new count come from the
    // same number.
    const int opened = CommonTCCount();
    SetCoolingRemainintTime(CoolingTimeAfter(opened));
    // Reads the seconds back from the store, so it must follow the line that saves them.
    StartCountdown(CoolingRemainintTime());
    SetCommonTCCount(opened + 1);
    EventCenter::Broadcast<int>(EventName::TaskOpenTreasureChest, 1);
    EventCenter::Broadcast<int>(EventName::OpenCommonTreasureChest, 1);
    for (int k = 0; k < First(commonTCReward); ++k)
        propsList.push_back(DrawCard(&Propbar::normal, eng::Random::Range(0, commonSum + 1)));
    // PayCards takes card ids as text, so the drawn number is converted to stand beside the
    // welcome card's id.
    if (!propsList.empty()) shown.push_back(std::to_string(propsList.front()));
    GoalRewards::PayCards(shown);
    SetShopRed(false);
    commonBtn->interactable = false;
    StopGlow(commonBtnLightImg.get());
    propsList.clear();
    // Only an opening earned by a video is reported to the ads controller; the free one is not.
    if (viaAd) AdsController::instance().AdsCallback(AdsController::AdPos::NormalBox);
}

// ---- the luxury chest ----

void TreasureChestPanel::ClickLuxuryBtn() {
    GamePanel* game = GamePanel::Main();
    if (!game || !Model::instance) return;
    // The price belongs to the count before this purchase, so it is taken before SetLuxuryTCCount
    // raises it.
    const int price = Price(LuxuryTCCount());
    // Too few diamonds ends the call before any event, payment or count change.
    if (game->Diamond() < price) {
        if (View::instance) View::instance->ShowPromptBanner(kNoDiamonds, 0.2f);
        return;
    }
    EventCenter::Broadcast<int>(EventName::TaskOpenTreasureChest, 1);
    EventCenter::Broadcast<int>(EventName::OpenLuxuryTreasureChest, 1);
    game->SetDiamond(game->Diamond() - price);
    // The count stops at the last price index: with three prices it goes 0, 1, 2 and stays at 2,
    // so the last price repeats.
    SetLuxuryTCCount(std::min(LuxuryTCCount() + 1, std::max(0, static_cast<int>(diamondCount.size()) - 1)));
    diamondCountText->text = std::to_string(game->Diamond());
    for (int k = 0; k < First(luxuryTCReward); ++k) {
        const int card = DrawCard(&Propbar::gorgeous, eng::Random::Range(0, luxurySum + 1));
        // The card is granted here and the result panel only gets the list to show, so the player
        // owns it even when that panel does not exist.
        Model::instance->HavePropListAdd(card);
        propsList.push_back(card);
    }
    if (View::instance && View::instance->treasureChestShowResultPanel)
        View::instance->treasureChestShowResultPanel->OpenPanel(propsList);
    propsList.clear();
}

// ---- helpers ----

void TreasureChestPanel::SetShopRed(bool on) {
    GamePanel* game = GamePanel::Main();
    if (game && game->shopRed) game->shopRed->SetActive(on);
}

// Ends any earlier fade and returns to full white first, so opening the panel again neither stacks
// two pulses nor starts from a dimmed image.
void TreasureChestPanel::Glow(eng::Image* glow) {
    if (!glow) return;
    eng::tw::KillAll(glow);
    glow->color = {1, 1, 1, 1};
    eng::tw::DOFade(glow, 0.f, 0.7f).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
}

// Leaves the colour alone; the next Glow sets it back to full.
void TreasureChestPanel::StopGlow(eng::Image* glow) {
    if (glow) eng::tw::KillAll(glow);
}
