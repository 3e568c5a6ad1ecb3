/*
 * Runs the prestige step: it works out an offer of honour and an income rate, applies it when the
 * player confirms, and then holds a cool-down. OpenPanel fixes getHonor and incomeRate, and
 * TsgReward spends those same values, so the offer must be worked out first. TsgReward saves the
 * results and starts a chain of tweens that ends in AnimStep10, where the cool-down display
 * begins. While isInTransmigrationAnim is set, gold updates and further rewards are ignored. Saved
 * progress lives in LocalData, and the open and cooling states are read from node scales rather
 * than from flags.
 */
#include "economy/TransmigrationPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/platform/Services.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/TextParse.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

// Turns a missing Model into an exception at the point of use, so callers can hold the reference
// without checking it.
const Model& TheModel() {
    if (!Model::instance) throw std::logic_error("TransmigrationPanel needs the Model");
    return *Model::instance;
}

// "x3.000": the big-number text once the rate has a weight, else the mantissa with three decimals.
std::string RateText(const BigNum::Value& rate) {
    // rate[0] is the mantissa and rate[1] the weight, in powers of 1000. A rate of {1.5, 0} reads
    // "x1.500", while any weight above 0 goes through BigNum::Show.
    return rate[1] > 0 ? "x" + BigNum::Show(rate) : eng::Format("x{0:F3}", rate[0]);
}

// The float parameters convert whole-number arguments such as 60 and 270, so these calls draw from
// the float range. Streamer calls Range with ints directly.
float RandomRange(float lo, float hi) {
    return eng::Random::Range(lo, hi);
}

constexpr eng::Color kOpaqueWhite{1, 1, 1, 1};
constexpr eng::Color kClearWhite{1, 1, 1, 0};

}  // namespace

// Binds every part by path, fills in the fixed captions, hooks up the buttons and reads the saved
// honour and rate. The cool-down is not restored here but in StartUp. Renaming a node in the
// template means changing its path here as well.
TransmigrationPanel::TransmigrationPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("TransmigrationPanel needs the root of its template (got none)");
    // Zero scale is what IsPanelOpen reads as closed, so the panel starts out closed.
    r->localScale = {0, 0, 0};
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    view = eng::BindNode(r, "view");
    up = eng::BindNode(view.get(), "up");
    center = eng::BindNode(view.get(), "center");
    down = eng::BindNode(view.get(), "down");
    scrollView = eng::BindNode(view.get(), "scrollView");
    downCanvasGroup = &eng::Bind<eng::CanvasGroup>(down.get(), "downCanvasGroup");
    centerCanvasGroup = &eng::Bind<eng::CanvasGroup>(center.get(), "centerCanvasGroup");
    canTransmigrationgGroup = eng::BindNode(down.get(), "downCanvasGroup/canTransmigrationgGroup");
    goldShortageGroup = eng::BindNode(down.get(), "downCanvasGroup/goldShortageGroup");
    curHonorText = &eng::Bind<eng::Text>(down.get(), "downCanvasGroup/curHonorText");
    incomeTotalText = &eng::Bind<eng::Text>(down.get(), "downCanvasGroup/incomeTotalText");
    needGoldText = &eng::Bind<eng::Text>(down.get(), "downCanvasGroup/goldShortageGroup/needGoldText");
    incomeAddText =
        &eng::Bind<eng::Text>(down.get(), "downCanvasGroup/canTransmigrationgGroup/incomeAddText");
    getHonorText = &eng::Bind<eng::Text>(down.get(), "downCanvasGroup/canTransmigrationgGroup/getHonorText");
    btn = &eng::Bind<eng::Button>(down.get(), "downCanvasGroup/btn");
    btnLightImg = &eng::Bind<eng::Image>(down.get(), "downCanvasGroup/btnLightImg");
    eng::BindNode(r, "view/down/guideImg");
    chooseWindow = eng::BindNode(view.get(), "chooseWindow");
    chooseWindow->localScale = {0, 0, 0};
    coolingGroup = eng::BindNode(up.get(), "coolingGroup");
    coolingTimeText = &eng::Bind<eng::Text>(up.get(), "coolingGroup/coolingTimeText");
    adBtnText = &eng::Bind<eng::Text>(r, "view/up/coolingGroup/adBtn/adBtnText");
    adImg = eng::BindNode(r, "view/up/coolingGroup/adBtn/adImg");
    diamondImg = eng::BindNode(r, "view/up/coolingGroup/adBtn/diamondImg");
    princeGroup = eng::BindNode(scrollView.get(), "princeGroup");
    original = &eng::Bind<eng::CanvasGroup>(princeGroup.get(), "original");
    white = &eng::Bind<eng::CanvasGroup>(princeGroup.get(), "white");
    // The order matters: 0 to 2 are the coloured prince, right wing and left wing, and 3 to 5 are
    // their white copies. ResetFigure and the animation pick the wings as 1, 2, 4 and 5, with 1
    // and 4 on the right.
    const char* figure[] = {"original/princeImg",    "original/wingImg_right",    "original/wingImg_left",
                            "white/princeImg_white", "white/wingImg_right_white", "white/wingImg_left_white"};
    for (size_t i = 0; i < figureImgs.size(); ++i)
        figureImgs[i] = &eng::Bind<eng::Image>(princeGroup.get(), figure[i]);
    maskImg = &eng::Bind<eng::Image>(scrollView.get(), "maskImg");
    maskImg->color = {0, 0, 0, 0};
    lightImg = &eng::Bind<eng::Image>(scrollView.get(), "lightImg");
    downLightImg = &eng::Bind<eng::Image>(scrollView.get(), "downLightImg");
    for (size_t i = 0; i < streamers.size(); ++i)
        streamers[i] = &eng::Bind<eng::Image>(scrollView.get(), "streamerLightImg_s_" + std::to_string(i));
    for (size_t i = 0; i < feathers.size(); ++i)
        feathers[i] = &eng::Bind<eng::Image>(scrollView.get(), "featherImg_" + std::to_string(i));

    const Model& model = TheModel();
    eng::Bind<eng::Text>(center.get(), "centerCanvasGroup/tipText").text = model.GetLanguage(155);
    eng::Bind<eng::Text>(down.get(), "downCanvasGroup/curHonorWordText").text = model.GetLanguage(156);
    eng::Bind<eng::Text>(down.get(), "downCanvasGroup/incomeTotalWorldText").text = model.GetLanguage(157);
    eng::Bind<eng::Text>(canTransmigrationgGroup.get(), "tipText_0").text = model.GetLanguage(158);
    eng::Bind<eng::Text>(canTransmigrationgGroup.get(), "tipText_1").text = model.GetLanguage(159);
    eng::Bind<eng::Text>(goldShortageGroup.get(), "tipText_0").text = model.GetLanguage(162);
    eng::Bind<eng::Text>(goldShortageGroup.get(), "tipText_1").text = model.GetLanguage(163);
    eng::Bind<eng::Text>(chooseWindow.get(), "ordinaryBtn/btnText").text = model.GetLanguage(143);
    eng::Bind<eng::Text>(chooseWindow.get(), "advancedBtn/btnText").text = model.GetLanguage(161);
    eng::Bind<eng::Text>(chooseWindow.get(), "dosText").text = model.GetLanguage(160);

    eng::Bind<eng::Button>(chooseWindow.get(), "closeBtn")
        .onClick.AddListener(
            [this] {
                if (View::instance)
                    View::instance->ClosePanel(chooseWindow.get(), PanelAnim::CloseType::Type_1);
            },
            r);
    eng::Bind<eng::Button>(chooseWindow.get(), "ordinaryBtn")
        .onClick.AddListener([this] { TsgReward(0); }, r);
    eng::Bind<eng::Button>(chooseWindow.get(), "advancedBtn")
        .onClick.AddListener(
            [this] {
                IAds* ads = AdsController::instance().AdsInstance();
                if (!ads) return;
                // The ad can finish after the panel has been destroyed. The token is captured by
                // value and tested before this is touched, so a late callback does nothing.
                auto alive = alive_.Token();
                ads->PlayStimulateAds(
                    [this, alive] {
                        if (alive) AdReward();
                    },
                    AdsController::PosName(AdsController::AdPos::Transmigration));
            },
            r);
    btn->onClick.AddListener(
        [this] {
            // The choice window opens over the panel only while the button is live and nothing animates.
            if (!btn->interactable || isInTransmigrationAnim || !View::instance) return;
            View::instance->OpenPanel(chooseWindow.get(), PanelAnim::OpenType::Type_1);
        },
        r);
    eng::Bind<eng::Button>(coolingGroup.get(), "adBtn").onClick.AddListener([this] { OnCoolingBtn(); }, r);

    // Diamond price per minute of cool-down, used by CoolingPrice. Its length also sets the limit
    // that TsgReward passes to NextCount.
    spendCount = model.GlobalFloatList("cashCDperMinute");
    // Read, not written back: the saved honour changes only with a transmigration or an upgrade.
    honor = LocalData::GetBigNum("honor", {0, 0}, {0, 0});
    curHonorText->text = BigNum::Show(honor);
    // With nothing saved the total rate is {1, 0}, which gives a factor of exactly 1.
    transPower = TransPowerOf(LocalData::GetBigNum("transmigrationTotalRate", {1, 0}, {1, 0}));
    isInTransmigrationAnim = false;
    EventCenter::AddListener<BigNum::Value>(EventName::UpdateGold, this,
                                            [this](BigNum::Value g) { UpdateGoldHandler(g); });
    EventCenter::AddListener<int>(EventName::OffLineTime, this, [this](int s) { CalculateCoolingTime(s); });
}

// Ending the token comes first, so ad and delay callbacks still pending find the panel gone. The
// countdown runs on the Controller and its tick captures this, so it has to be stopped here too.
TransmigrationPanel::~TransmigrationPanel() {
    alive_.End();
    StopCountdown();
    EventCenter::RemoveAllOf(this);
    btnLight_.Kill();
    // A game that ends mid-animation leaves no animation behind for the next one.
    isInTransmigrationAnim = false;
}

// Restores a cool-down left over from an earlier session. The scroll view is made larger than the
// screen, 1350 by 2880 on a 1080 by 1920 screen, and Streamer uses that height as its travel
// distance.
void TransmigrationPanel::StartUp() {
    CoolingTime();
    scrollView->sizeDelta = {1.25f * static_cast<float>(eng::Screen::width()),
                             1.5f * static_cast<float>(eng::Screen::height())};
}

void TransmigrationPanel::Shutdown() {
    EventCenter::RemoveListener<BigNum::Value>(EventName::UpdateGold, this);
}

// The x scale is the only record of the open state, so an animation that leaves it at 0 makes
// UpdateGoldHandler treat the panel as closed.
bool TransmigrationPanel::IsPanelOpen() const {
    return root && root->localScale.x != 0;
}
// Read by UpdateGoldHandler to lock the button. CoolingTime, Tick and RemoveCooling change this
// state by setting the group's scale.
bool TransmigrationPanel::CoolingShown() const {
    return coolingGroup && coolingGroup->localScale.x != 0;
}

// ---- saved properties ----

int TransmigrationPanel::TransmigrationCount() {
    return LocalData::GetInt("transmigrationCount", 0, LocalData::kCountLimit);
}
void TransmigrationPanel::SetTransmigrationCount(int value) {
    LocalData::SetInt("transmigrationCount", value);
}

// Keeps the member, the saved value and the text in step. Assigning honor directly would leave the
// other two behind.
void TransmigrationPanel::SetHonor(const BigNum::Value& value) {
    honor = value;
    LocalData::SetBigNum("honor", value);
    if (curHonorText) curHonorText->text = BigNum::Show(value);
}

// Raises the total rate to the power 0.03 by way of logarithms. A total of {1, 1}, which is 1000,
// gives exp(0.03 * 6.908), about 1.23. A mantissa that is zero, negative or NaN gives 0, and a
// result too large for a float is held at the float maximum.
float TransmigrationPanel::TransPowerOf(const BigNum::Value& totalRate) {
    // From mantissa and weight in double, so a weight past 13 (beyond a float) still gives a finite factor.
    if (!(totalRate[0] > 0)) return 0;
    const double lnTotal = std::log(static_cast<double>(totalRate[0])) + totalRate[1] * std::log(1000.0);
    const double p = std::exp(0.03 * lnTotal);
    return static_cast<float>(std::min(p, static_cast<double>(std::numeric_limits<float>::max())));
}

// The largest int is left as it is, so adding 1 cannot overflow. The result never passes n: with n
// = 5, a count of 5 gives c = 6, which is held to 4 and returned as 5. n must be at least 1, which
// TsgReward ensures.
int TransmigrationPanel::NextCount(int count, int n) {
    int c = count >= std::numeric_limits<int>::max() ? count : count + 1;
    if (c >= n) c = n - 1;
    return c + 1;
}

// ---- the offer ----

void TransmigrationPanel::WorkOutOffer() {
    const Model& model = TheModel();
    const int count = TransmigrationCount();
    // {1, 4} is 1000 to the fourth power. With totalGold at {4, 4} the quotient is 4 and its root
    // 2, so a count of 2 offers 2 * 3 = 6 honour.
    BigNum::Value root2 =
        BigNum::Divide(LocalData::GetBigNum("totalGold", {0, 0}, {0, 0}), BigNum::Value{1, 4});
    getHonor = BigNum::Multiply(BigNum::Sqrt(root2), static_cast<float>(count) + 1.f);

    const auto& limits = model.tsgLimitDic;
    if (limits.empty()) throw std::runtime_error("TransmigrationPanel: Data/reincarnated has no rows");
    // This is a valid row id only while the ids run from 0 without gaps. It serves counts above 10
    // and also stands in for a missing row.
    const int lastId = static_cast<int>(limits.size()) - 1;
    int rowId = count <= 10 ? count : lastId;
    if (!limits.count(rowId)) {
        eng::log::Error(eng::Format("TransmigrationPanel: no cap row {0} in Data/reincarnated; using row {1}",
                                    rowId, lastId));
        rowId = lastId;
    }
    const auto cap = TextParse::ParseBigNum(limits.at(rowId).param);
    if (!cap)
        throw std::runtime_error("TransmigrationPanel: cap row " + std::to_string(rowId) +
                                 " is not a big number");
    // With no honour held the rate is the cap (dividing by it would give NaN).
    const bool noHonor = honor[0] == 0;
    // The rate is the growth in honour: holding 3 and gaining 6 gives (6 + 3) / 3 = 3. The cap is
    // applied on the next line, so the offered rate never exceeds the row's value.
    incomeRate = noHonor ? *cap : BigNum::Divide(BigNum::Add(getHonor, honor), honor);
    if (BigNum::CompareTo(incomeRate, *cap) > 0) incomeRate = *cap;
}

void TransmigrationPanel::ShowRate() {
    incomeTotalText->text =
        "x" + BigNum::Show(LocalData::GetBigNum("transmigrationTotalRate", {1, 0}, {1, 0}));
}

// The order matters. UpdateGoldHandler skips the texts while the root's x scale is 0, so the open
// call comes first, and it prints getHonor and incomeRate, so WorkOutOffer must have run. It also
// sets btn->interactable, which decides below whether the glow starts.
void TransmigrationPanel::OpenPanel() {
    if (View::instance) View::instance->OpenPanel(root.get(), PanelAnim::OpenType::Type_0);
    WorkOutOffer();
    UpdateGoldHandler(GamePanel::Main() ? GamePanel::Main()->Gold() : BigNum::Value{0, 0});
    ShowRate();
    // Ends the loop from an earlier opening, so that two endless fades never drive the same image.
    btnLight_.Kill();
    if (btn->interactable) {
        // The loop swings between the starting alpha and 0. Starting from the clear colour that
        // UpdateGoldHandler leaves behind would give no visible glow.
        btnLightImg->color = kOpaqueWhite;
        btnLight_ = eng::tw::DOFade(btnLightImg.get(), 0.f, 0.7f)
                        .SetEase(eng::Ease::Linear)
                        .SetLoops(-1, eng::LoopType::Yoyo)
                        .SetLink(root.get());
    }
    EntryAnim();
}

void TransmigrationPanel::KillPanelTweens() {
    btnLight_.Kill();
    eng::tw::KillAll(btnLightImg.get());
    eng::tw::KillAll(downCanvasGroup.get());
    eng::tw::KillAll(centerCanvasGroup.get());
    eng::tw::KillAll(view.get());
    eng::tw::KillAll(root.get());
}

// The tweens are stopped before the View closes the panel, because the entry slide and shake would
// otherwise keep moving the same nodes. Without a View the tweens still stop, but nothing closes.
void TransmigrationPanel::ClosePanel() {
    KillPanelTweens();
    if (!View::instance) return;
    View::instance->ClosePanel(chooseWindow.get(), PanelAnim::CloseType::Type_1);
    View::instance->ClosePanel(root.get(), PanelAnim::CloseType::Type_0);
}

// Recomputes the button, the figure and the red dots from the saved totals; the gold argument
// serves only as a signal. Ready means totalGold has reached transmigrationGold, and enabled also
// needs the cool-down to be hidden. The offer itself is not recalculated here, so gold earned
// while the panel is open does not change it.
void TransmigrationPanel::UpdateGoldHandler(const BigNum::Value& /*gold*/) {
    // During the animation the figure must stay visible. An update at that point could find the
    // button disabled and hide princeGroup, so AnimStep10 calls this method again once the flag is
    // down.
    if (isInTransmigrationAnim) return;
    const BigNum::Value total = LocalData::GetBigNum("totalGold", {0, 0}, {0, 0});
    const BigNum::Value need = LocalData::GetBigNum("transmigrationGold", {0, 0}, {0, 0});
    const bool ready = BigNum::CompareTo(total, need) >= 0;
    const bool enabled = ready && !CoolingShown();
    btn->interactable = enabled;
    princeGroup->SetActive(enabled);
    if (!enabled && btnLight_.IsActive()) {
        // A button that can no longer be pressed stops glowing.
        btnLight_.Kill();
        // Killing the fade leaves the alpha wherever it was, so the glow is cleared by hand. Only
        // OpenPanel starts it again.
        btnLightImg->color = {1, 1, 1, 0};
    }
    GamePanel* game = GamePanel::Main();
    // This dot is for the case where the gold is there but the cool-down still blocks the button,
    // and it is raised only while the panel is closed.
    if (game && ready && !enabled && !IsPanelOpen() && game->tsgRed && game->tsgRed->localScale.x == 0)
        game->tsgRed->localScale = {1, 1, 1};
    if (game && game->transmigrationRed) game->transmigrationRed->SetActive(enabled);
    // The dots and the button above are kept current even with the panel closed; what follows only
    // matters on screen.
    if (!IsPanelOpen()) return;
    goldShortageGroup->localScale = ready ? eng::Vec3{0, 0, 0} : eng::Vec3{1, 1, 1};
    canTransmigrationgGroup->localScale = ready ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
    if (ready)
        getHonorText->text = "x" + BigNum::Show(getHonor);
    else
        needGoldText->text = BigNum::Show(BigNum::Subtract(need, total));
    incomeAddText->text = RateText(incomeRate);
}

// ---- a transmigration ----

void TransmigrationPanel::TsgReward(int type) {
    if (isInTransmigrationAnim) return;
    const Model& model = TheModel();
    // The minimum of 1 covers an empty price table. With n = 0, NextCount would return 0, which
    // CoolingTime takes to mean that no transmigration has happened, and no cool-down would start.
    const int n = std::max(1, static_cast<int>(spendCount.size()));
    PlayTransmigrationAnim();
    SetTransmigrationCount(NextCount(TransmigrationCount(), n));
    LocalData::AddInt("transmigrationCountDay", 1);

    const float adFactor = type == 1 ? model.GlobalFloat("reincarnatedADs") : 1.f;
    // The ad factor multiplies the rate after WorkOutOffer has capped it, so an ad reward can go
    // above the cap: a capped rate of 5 with a factor of 2 gives 10.
    const BigNum::Value m = BigNum::Multiply(incomeRate, adFactor);
    if (GamePanel* game = GamePanel::Main())
        for (auto& item : game->profitList) item->SetExtraProduct(BigNum::Multiply(item->ExtraProduct(), m));
    // The running total grows by addition, while each item's extra product above is multiplied.
    // Starting from 1, a rate of 3 makes the total 4.
    const BigNum::Value total =
        BigNum::Add(LocalData::GetBigNum("transmigrationTotalRate", {1, 0}, {1, 0}), m);
    LocalData::SetBigNum("transmigrationTotalRate", total);
    transPower = TransPowerOf(total);
    SetHonor(BigNum::Add(honor, getHonor));
    // Sets the gold needed next time from the gold total at this moment: a total of 200 with a
    // factor of 3 asks for 600.
    LocalData::SetBigNum("transmigrationGold",
                         BigNum::Multiply(LocalData::GetBigNum("totalGold", {0, 0}, {0, 0}),
                                          model.GlobalFloat("cashForReincarnated2")));
    ShowRate();
    const eng::DateTime now = eng::Clock::Current().LocalNow();
    LocalData::SetTime("transmigrationTime", now);

    // From here until AnimStep10, UpdateGoldHandler returns early. The cool-down is counted from
    // the time saved above, so the seconds spent on the animation are part of it even though the
    // countdown appears only afterwards.
    isInTransmigrationAnim = true;
    CloseButton::Close(chooseWindow.get());
    LocalData::SetTime("transmigrationTime", now);
    coolingTimeText->text = eng::Captions::Shown("冷却中\n") + model.GetGlobal("reincarnatedCD");

    EventCenter::Broadcast(EventName::FinishTransmigration, 1);
    eng::Services::Analytics().Track("Transmigration", {{"Type", type == 1 ? "ad" : "normal"}});
}

// AdsCallback runs even when TsgReward returns early because an animation is playing.
void TransmigrationPanel::AdReward() {
    TsgReward(1);
    AdsController::instance().AdsCallback(AdsController::AdPos::Transmigration);
}

void TransmigrationPanel::AdRewardRemoveCooling() {
    RemoveCooling();
    LocalData::SetString("transmigrationAdAccelTime",
                         LocalData::ShortDateText(eng::Clock::Current().LocalNow()));
    AdsController::instance().AdsCallback(AdsController::AdPos::TransmigrationCD);
}

// ---- the cool-down ----

void TransmigrationPanel::StopCountdown() {
    if (countdownRunning && Controller::instance) Controller::instance->StopCoroutine(countdown);
    countdownRunning = false;
}

// Works out the remaining time from the saved moment and shows or hides the group to match. With a
// cool-down of 3600 seconds and 600 gone, 3000 are left. It is called from StartUp and again from
// AnimStep10.
void TransmigrationPanel::CoolingTime() {
    if (TransmigrationCount() == 0) return;
    // A negative setting is raised to 0 because std::clamp below needs its lower bound to be no
    // greater than its upper one.
    const int cd = std::max(0, TheModel().GlobalInt("reincarnatedCD"));
    const int64_t since = LocalData::SecondsSince("transmigrationTime", eng::Clock::Current().LocalNow());
    // A clock set back never lengthens the cool-down past its full length.
    coolingTimer = static_cast<int>(std::clamp<int64_t>(cd - since, 0, cd));
    if (coolingTimer > 0) {
        coolingGroup->localScale = {1, 1, 1};
        StopCountdown();
        if (!Controller::instance) return;
        // Ticks until the timer runs out, however often an absence works it out again.
        countdown = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
            -1, 1, [this] { Tick(); }, {}, root.get()));
        countdownRunning = true;
    } else {
        coolingGroup->localScale = {0, 0, 0};
    }
}

// Takes one second off and redraws the group. At a count of 1 it shows the clock and the ad offer;
// at other counts it shows the diamond price, which falls as the minutes pass. When the time is up
// it only hides the group, and the button follows at the next UpdateGoldHandler.
void TransmigrationPanel::Tick() {
    coolingTimer -= 1;
    if (coolingTimer <= 0) {
        coolingGroup->localScale = {0, 0, 0};
        StopCountdown();
        return;
    }
    const int t = coolingTimer;
    // For 3725 seconds this gives 1 hour, 62 - 60 = 2 minutes and 5 seconds, shown as 01:02:05.
    hour = t / 3600;
    min = t / 60 - hour * 60;
    sec = t % 60;
    if (TransmigrationCount() == 1) {
        coolingTimeText->text = eng::Format("{0:D2}:{1:D2}:{2:D2}", hour, min, sec);
        coolingTimeText->node()->SetActive(true);
        adBtnText->text = eng::Captions::Shown("加速");
        adBtnText->color = eng::Color::White();
        adImg->SetActive(true);
        diamondImg->SetActive(false);
    } else {
        coolingTimeText->node()->SetActive(false);
        adBtnText->text = std::to_string(CoolingPrice());
        adBtnText->color = {0, 194 / 255.f, 233 / 255.f, 1};
        adImg->SetActive(false);
        diamondImg->SetActive(true);
    }
}

void TransmigrationPanel::CalculateCoolingTime(int seconds) {
    // The restore at start-up already counted the time since the transmigration: the cool-down is worked out
    // again from that time instead of taking the absence off a second time.
    if (seconds < 0 || TransmigrationCount() == 0 || !countdownRunning) return;
    const int cd = std::max(0, TheModel().GlobalInt("reincarnatedCD"));
    const int64_t since = LocalData::SecondsSince("transmigrationTime", eng::Clock::Current().LocalNow());
    // Only the number changes and the running countdown carries on. If the absence outlasted the
    // cool-down this becomes 0, and the next Tick hides the group and stops.
    coolingTimer = static_cast<int>(std::clamp<int64_t>(cd - since, 0, cd));
}

// Price per minute times the minutes left, where a started minute counts in full: 125 seconds is
// 125 / 60 + 1 = 3 minutes, so a price of 2 costs 6. The day's index is held inside the table, so
// high counts keep paying the last entry. The empty check comes first because the clamp needs at
// least one entry.
int TransmigrationPanel::CoolingPrice() const {
    if (spendCount.empty()) return 0;
    const int n = static_cast<int>(spendCount.size());
    const int index = std::clamp(LocalData::GetInt("partyCountDay"), 0, n - 1);
    return eng::SaturateToInt(static_cast<double>(spendCount[static_cast<size_t>(index)]) *
                              static_cast<double>(coolingTimer / 60 + 1));
}

// Offers the same two ways out that Tick displays, an ad at a count of 1 and diamonds otherwise,
// so the two conditions must change together.
void TransmigrationPanel::OnCoolingBtn() {
    if (TransmigrationCount() == 1) {
        IAds* ads = AdsController::instance().AdsInstance();
        if (!ads) return;
        auto alive = alive_.Token();
        ads->PlayStimulateAds(
            [this, alive] {
                if (alive) AdRewardRemoveCooling();
            },
            AdsController::PosName(AdsController::AdPos::Transmigration));
        return;
    }
    GamePanel* game = GamePanel::Main();
    if (!game) return;
    // Taken once, so the amount checked is the amount charged, even if the minute shown on the
    // button has just changed.
    const int price = CoolingPrice();
    if (game->Diamond() < price) {
        if (View::instance) View::instance->ShowPromptBanner(eng::Captions::Shown("钻石不足"), 0.2f);
        return;
    }
    game->SetDiamond(game->Diamond() - price);
    RemoveCooling();
    LocalData::SetString("transmigrationAdAccelTime",
                         LocalData::ShortDateText(eng::Clock::Current().LocalNow()));
}

void TransmigrationPanel::RemoveCooling() {
    const int cd = TheModel().GlobalInt("reincarnatedCD");
    const eng::DateTime now = eng::Clock::Current().LocalNow();
    const auto at = LocalData::GetTime("transmigrationTime");
    // Moves the saved start back by a full cool-down, so every later calculation finds it over,
    // even after a restart. With 3600 seconds, a start at 12:00 becomes 11:00, and at 12:10 the
    // 4200 seconds elapsed clamp to 0 left. Hiding the group alone would let the cool-down return
    // at the next StartUp.
    LocalData::SetTime("transmigrationTime", (at ? *at : now).AddSeconds(-static_cast<int64_t>(cd)));
    StopCountdown();
    coolingGroup->localScale = {0, 0, 0};
}

// ---- animations ----

void TransmigrationPanel::ResetFigure() {
    eng::Node* fig = princeGroup.get();
    eng::tw::KillAll(fig);
    fig->localScale = {1, 1, 1};
    fig->anchoredPosition = {0, 0};
    for (auto& img : figureImgs) img->color = kOpaqueWhite;
    for (size_t i : {size_t{1}, size_t{2}, size_t{4}, size_t{5}}) {
        eng::Node* wing = figureImgs[i]->node();
        const bool right = i == 1 || i == 4;
        eng::tw::KillAll(wing);
        wing->localScale = {0, 0, 0};
        wing->localRotation = right ? 120.f : -120.f;
    }
}

// Resets everything a transmigration may have left changed, such as the faded light, the sunken
// root and the hidden streamers, and then slides the view up. The texts stay transparent until the
// one-second shake is over and then take 0.25 seconds to appear.
void TransmigrationPanel::EntryAnim() {
    maskImg->color = {0, 0, 0, 0};
    for (auto& s : streamers) {
        eng::tw::KillAll(s->node());
        s->node()->anchoredPosition = {0, 0};
    }
    downLightImg->node()->localScale = {0, 0.8f, 0};
    for (auto& f : feathers) f->color = kClearWhite;
    root->anchoredPosition = {0, 0};
    lightImg->node()->localScale = {0.15f, 0, 1};
    lightImg->color = kOpaqueWhite;
    downCanvasGroup->alpha = 0;
    centerCanvasGroup->alpha = 0;
    ResetFigure();
    original->alpha = 1;
    white->alpha = 0;
    view->anchoredPosition.y = -1244;
    eng::tw::DOAnchorPosY(view.get(), -700, 0.75f).SetLink(root.get());
    eng::tw::DOShakePosition(root.get(), 1.f, 10, 10, 45, true, true).SetLink(root.get()).OnComplete([this] {
        eng::tw::DOFade(downCanvasGroup.get(), 1.f, 0.25f).SetLink(root.get());
        eng::tw::DOFade(centerCanvasGroup.get(), 1.f, 0.25f).SetLink(root.get());
    });
}

// Builds the first part of the sequence as nested completion callbacks, with two branches after
// the crouch: one darkens the scene and starts the streamers, the other opens the wings. Only the
// figure's long rise leads on to AnimStep8, so removing that tween or its callback would leave
// isInTransmigrationAnim set.
void TransmigrationPanel::PlayTransmigrationAnim() {
    eng::Node* link = root.get();
    eng::Node* fig = princeGroup.get();
    // Step 0: the figure crouches.
    ResetFigure();
    // UpdateGoldHandler may have switched the group off while the button was disabled.
    princeGroup->SetActive(true);
    eng::tw::DOScaleY(fig, 0.9f, 0.25f).SetLink(link).OnComplete([this, link, fig] {
        // Step 1: it turns white and rises; step 2 darkens the scene around it.
        eng::tw::DOFade(white.get(), 1.f, 0.4f).SetLink(link);
        eng::tw::DOColor(downLightImg.get(), eng::Color{1, 1, 1, 0.9f}, 0.25f).SetLink(link);
        eng::tw::DOColor(maskImg.get(), eng::Color{0, 0, 0, 0.5f}, 0.25f)
            .SetLink(link)
            .OnComplete([this, link, fig] {
                // Step 4: the lower light pulses, the view shakes, the figure rises on, the streamers start.
                eng::Node* dl = downLightImg->node();
                eng::Sequence pulse = eng::tw::NewSequence();
                pulse.Append(eng::tw::DOScale(dl, eng::Vec3{1.01f, 0.99f, 1}, 0.25f));
                pulse.AppendCallback([dl, link] {
                    eng::tw::DOScale(dl, eng::Vec3{0.99f, 1.01f, 1}, 0.1f)
                        .SetLoops(-1, eng::LoopType::Yoyo)
                        .SetLink(link);
                });
                pulse.SetLink(link);
                eng::tw::DOShakePosition(view.get(), 0.25f, 10, 10, 45)
                    .SetLink(link)
                    .OnComplete([this, link] {
                        // Step 7: the panel sinks.
                        eng::tw::DOFade(downCanvasGroup.get(), 0.f, 0.25f).SetLink(link);
                        eng::tw::DOFade(centerCanvasGroup.get(), 0.f, 0.25f).SetLink(link);
                        eng::tw::DOAnchorPosY(root.get(), -520, 0.5f).SetLink(link).OnComplete([this, link] {
                            eng::tw::DOShakePosition(view.get(), 0.25f, 10, 10, 45).SetLink(link);
                        });
                    });
                // The target is read when the darkening ends, while the 0.4 second rise started
                // below is still under way, so changing either duration also changes the final
                // height.
                eng::tw::DOAnchorPosY(fig, fig->anchoredPosition.y + 400, 3.f)
                    .SetLink(link)
                    .OnComplete([this] { AnimStep8(); });
                // Must be set before the delayed starts below, which check it. They begin 0.35
                // seconds apart, at 0, 0.35, 0.7 and so on.
                streamersOn_ = true;
                for (size_t i = 0; i < streamers.size(); ++i) {
                    auto alive = alive_.Token();
                    Tool::instance().Delay(
                        0.35f * static_cast<float>(i),
                        [this, alive, i] {
                            if (alive && streamersOn_) Streamer(i);
                        },
                        link);
                }
            });
        eng::tw::DOAnchorPosY(fig, fig->anchoredPosition.y + 300, 0.4f).SetLink(link);
        eng::tw::DOScaleY(fig, 1.1f, 0.2f).SetLink(link).OnComplete([this, link, fig] {
            // Step 3: the wings open; step 5 throws two feathers, step 6 makes the figure breathe.
            for (size_t i : {size_t{1}, size_t{2}, size_t{4}, size_t{5}}) {
                eng::Node* wing = figureImgs[i]->node();
                const bool right = i == 1 || i == 4;
                // The right wings end at an x scale of -1, which mirrors them against the left
                // ones.
                eng::tw::DOScale(wing, right ? eng::Vec3{-1, 1, 1} : eng::Vec3{1, 1, 1}, 0.25f).SetLink(link);
                eng::tw::DORotate(wing, 0.f, 0.25f).SetLink(link);
            }
            eng::tw::Timer(0.25f).SetLink(link).OnComplete([this, link] {
                for (size_t k = 0; k < 2; ++k) {
                    eng::Image* f = feathers[k].get();
                    const float side = k == 0 ? 1.f : -1.f;
                    f->color = kOpaqueWhite;
                    f->node()->anchoredPosition = {360 * side, 568};
                    eng::tw::DOFade(f, 0.f, 1.5f).SetLink(link);
                    eng::tw::DORotate(f->node(), RandomRange(60, 270), 1.1f).SetLink(link);
                    eng::tw::DOAnchorPos(f->node(), {side * RandomRange(369, 526), 0},
                                         RandomRange(0.6f, 1.1f))
                        .SetLink(link);
                }
            });
            eng::tw::DOScaleY(fig, 1.f, 0.2f).SetLink(link).OnComplete([fig, link] {
                eng::tw::DOScaleX(fig, 1.05f, 0.5f).SetLoops(-1, eng::LoopType::Yoyo).SetLink(link);
            });
        });
    });
}

// Sends one streamer up from a random x position and starts it again each time it arrives. The
// loop has no count of its own and ends only when AnimStep9 lowers streamersOn_.
void TransmigrationPanel::Streamer(size_t i) {
    eng::Node* s = streamers[i]->node();
    eng::Node* link = root.get();
    eng::tw::KillAll(s);
    s->localScale = {1, 1, 1};
    s->anchoredPosition = {static_cast<float>(eng::Random::Range(-450, 450)), 0};
    eng::tw::DOScaleX(s, 1.2f, 0.25f).SetLoops(-1, eng::LoopType::Restart).SetLink(link);
    eng::tw::DOAnchorPosY(s, scrollView->sizeDelta.y, 1.5f).SetLink(link).OnComplete([this, i] {
        if (streamersOn_) Streamer(i);
    });
}

// Squeezes the figure into a thin column of light and then to zero width. The endless pulse and
// breathing loops are killed first, because they would keep writing the same scales as this
// sequence.
void TransmigrationPanel::AnimStep8() {
    eng::Node* link = root.get();
    eng::Node* fig = princeGroup.get();
    eng::Node* dl = downLightImg->node();
    eng::Node* ul = lightImg->node();
    eng::tw::KillAll(dl);
    eng::tw::KillAll(fig);
    eng::Sequence seq = eng::tw::NewSequence();
    seq.Append(eng::tw::DOScaleX(dl, 0.35f, 0.15f));
    seq.AppendCallback([dl] { dl->localScale = {0.35f, 3.5f, 1}; });
    seq.Append(eng::tw::DOScale(ul, eng::Vec3{0.1f, 1, 1}, 0.15f));
    seq.Join(eng::tw::DOScale(fig, eng::Vec3{0.15f, 2, 1}, 0.15f));
    seq.Join(eng::tw::DOScaleX(dl, 0.15f, 0.15f));
    seq.Append(eng::tw::DOScale(fig, eng::Vec3{0, 2, 1}, 0.15f));
    seq.Join(eng::tw::DOScaleX(ul, 2.f, 0.2f));
    seq.AppendCallback([this] { AnimStep9(); });
    seq.SetLink(link);
}

void TransmigrationPanel::AnimStep9() {
    eng::Node* link = root.get();
    // Lowered before the streamers are killed, so that neither a delayed start nor a finished run
    // can launch one again after they have been hidden.
    streamersOn_ = false;
    for (auto& s : streamers) {
        eng::tw::KillAll(s->node());
        s->node()->localScale = {0, 0, 0};
        s->node()->anchoredPosition = {0, 0};
    }
    eng::tw::KillAll(downLightImg->node());
    downLightImg->node()->localScale = {0, 0, 0};
    maskImg->color = {0, 0, 0, 0};
    eng::Image* f = feathers[2].get();
    f->node()->anchoredPosition = {0, 800};
    f->color = kOpaqueWhite;
    eng::tw::DORotate(f->node(), RandomRange(200, 240), 1.1f).SetLink(link);
    eng::tw::DOAnchorPos(f->node(), {0, 10}, RandomRange(0.8f, 1.1f)).SetLink(link);
    // The last light takes one second to fade, and its completion is what hands control back to
    // the panel.
    eng::tw::DOFade(lightImg.get(), 0.f, 1.f).SetLink(link).OnComplete([this] { AnimStep10(); });
}

// Ends the animation, and the order counts. The flag is lowered first because UpdateGoldHandler
// does nothing while it is set. CoolingTime comes next so that the group is already showing when
// the handler runs, which then disables the button and hides the figure. The tweens between them
// undo the sinking and fading of step 7.
void TransmigrationPanel::AnimStep10() {
    isInTransmigrationAnim = false;
    CoolingTime();
    eng::Node* link = root.get();
    eng::tw::DOFade(downCanvasGroup.get(), 1.f, 0.25f).SetLink(link);
    eng::tw::DOFade(centerCanvasGroup.get(), 1.f, 0.25f).SetLink(link);
    eng::tw::DOAnchorPosY(root.get(), 0, 0.75f).SetLink(link);
    UpdateGoldHandler(GamePanel::Main() ? GamePanel::Main()->Gold() : BigNum::Value{0, 0});
}
