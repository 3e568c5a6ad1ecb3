/*
 * Runs the prize wheel from the button press to the payment and the wait that follows. OnSpinBtn
 * starts RunPlate directly for a free spin or through an advert's callback; RunPlate picks the
 * prize before anything moves, and the end of the plate's tween pays it. The saved cool-down is
 * the shared state: Reward sets it, ticks and offline time lower it, and ChangeView draws the
 * button from it. The isRunning flag covers the time between, when a spin is turning but no
 * cool-down is saved yet.
 */
#include "goals/LotteryPanel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"
#include "goals/GoalRewards.h"

namespace {

BigNum::Value IncomeOf(int seconds) {
    GamePanel* game = GamePanel::Main();
    // Without a main screen the income is zero, so a gold prize shows and pays nothing.
    return game ? game->Income(seconds) : BigNum::Value{0, 0};
}

// Prize kinds of "Data/draw".
constexpr int kGold = 2;
constexpr int kDiamond = 1;

}  // namespace

LotteryPanel::LotteryPanel(eng::Node* r, eng::Node* mainScreen) : transform(r) {
    if (!r) throw std::invalid_argument("LotteryPanel needs the root of its template (got none)");
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    r->localScale = {0, 0, 0};
    const Model* model = Model::instance;
    coolingTimeText = &eng::Bind<eng::Text>(r, "coolingTimeText");
    btnText = &eng::Bind<eng::Text>(r, "adBtn/btnText");
    btn = &eng::Bind<eng::Button>(r, "adBtn");
    adImg = eng::BindNode(r, "adBtn/Image");
    btnLightImg = &eng::Bind<eng::Image>(r, "btnLightImg");
    plate = eng::BindNode(r, "plate");
    gearImg = eng::BindNode(r, "gearImg");
    bandImg = eng::BindNode(r, "bandImg");
    for (int k = 0; k < kSlots; ++k) {
        rewardImgs[static_cast<size_t>(k)] =
            &eng::Bind<eng::Image>(r, "plate/rewardImg_" + std::to_string(k));
        rewardTexts[static_cast<size_t>(k)] =
            &eng::Bind<eng::Text>(r, "plate/rewardText_" + std::to_string(k));
    }
    // The main screen is optional; without it these two stay empty and PlayGameLotteryBtnAnim
    // returns early.
    if (mainScreen) {
        gamePanelLotteryImg = eng::BindNode(mainScreen, "top/lotteryBtn");
        gamePanelPlateImg = eng::BindNode(mainScreen, "top/lotteryBtn/plate");
    }
    if (model) {
        btnText->text = model->GetLanguage(173);
        eng::Bind<eng::Text>(r, "title").text = model->GetLanguage(107);
        drawCD = model->GlobalInt("drawCD");
    }
    eng::Bind<eng::Button>(r, "closeBtn").onClick.AddListener([this] { OnCloseBtn(); }, r);
    btn->onClick.AddListener([this] { OnSpinBtn(); }, r);
}

LotteryPanel::~LotteryPanel() {
    StopCountdown();
    if (attract_ && Controller::instance) Controller::instance->StopCoroutine(attract_);
    // Their callbacks reach this panel.
    if (plate) eng::tw::KillAll(plate.get());
    EventCenter::RemoveAllOf(this);
}

int LotteryPanel::CoolingTime() const {
    // Never past a whole cool-down, whatever the save or the clock left.
    return LocalData::GetInt("incomeCoolingTime", 0, std::max(drawCD, 0));
}
void LotteryPanel::SetCoolingTime(int value) {
    LocalData::SetInt("incomeCoolingTime", value);
}

// Each key owns the window from the weights before it, excluded, to that sum plus its own weight,
// included. With weights 10, 20 and 5 on keys 0, 1 and 2, a = 10 gives key 0, 11 and 30 give key
// 1, and 31 gives key 2. A weight of 0 makes an empty window. Anything outside 1 to 35 falls
// through to the highest key, and an empty table gives -1.
int LotteryPanel::PickSlot(const std::map<int, IncomeRate>& rates, int a) {
    if (rates.empty()) return -1;
    long long total = 0;
    for (const auto& [key, rate] : rates) {
        if (total < a && a <= total + rate.prob) return key;
        total += rate.prob;
    }
    return rates.rbegin()->first;
}

// ---- start-up ----

void LotteryPanel::StartUp() {
    // This timer keeps running through a cool-down, as PlayGameLotteryBtnAnim skips its own turn
    // while one is left.
    if (Controller::instance)
        attract_ = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
            86400, 15, [this] { PlayGameLotteryBtnAnim(); }, nullptr, transform.get()));
    // Resumes the wait the last session saved; a value of 0 passes this test, but StartCountdown
    // returns on it.
    if (CoolingTime() >= 0) StartCountdown(CoolingTime());
    EventCenter::AddListener<int>(EventName::OffLineTime, this,
                                  [this](int seconds) { CalculateCoolingTime(seconds); });
}

// ---- opening and closing ----

void LotteryPanel::OpenPanel() {
    // The button is drawn from the saved cool-down before the panel appears, and the prizes are
    // refilled at each opening because gold amounts follow the current income.
    ChangeView();
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_4);
    ChangeReward();
}

void LotteryPanel::ClosePanel() {
    // The plate keeps turning out of sight: the spin ends, pays and cools down as it would on screen.
    eng::tw::KillAll(bandImg.get());
    if (View::instance) View::instance->ClosePanel(transform.get(), PanelAnim::CloseType::Type_4);
}

void LotteryPanel::OnCloseBtn() {
    if (View::instance) View::instance->ClosePanel(transform.get(), PanelAnim::CloseType::Type_4);
    // The plate's tween is left alone on purpose here as well: its completion is what pays the
    // prize and starts the cool-down.
    eng::tw::KillAll(gearImg.get());
    eng::tw::KillAll(bandImg.get());
}

void LotteryPanel::ChangeReward() {
    const Model* model = Model::instance;
    if (!model) return;
    for (int k = 0; k < kSlots; ++k) {
        const auto it = model->incomeRateDic.find(k);
        // Slots are matched by table key, from 0 to kSlots - 1; a missing or short entry leaves
        // that slot's picture and text as they were.
        if (it == model->incomeRateDic.end() || it->second.award.size() < 2) continue;
        eng::Image* img = rewardImgs[static_cast<size_t>(k)].get();
        eng::Text* text = rewardTexts[static_cast<size_t>(k)].get();
        const int kind = it->second.award[0], amount = it->second.award[1];
        if (kind == kGold) {
            img->sprite = eng::SpriteCatalog::GetAtlasSprite(model->sprite, "gold");
            // For gold the amount is a number of seconds: award {2, 600} shows what 600 seconds of
            // income are worth now. Reward works the sum out again when it pays.
            text->text = BigNum::Show(IncomeOf(amount));
        } else if (kind == kDiamond) {
            img->sprite = eng::SpriteCatalog::GetAtlasSprite(model->sprite, "diamond");
            text->text = eng::Format(model->GetLanguage(108), amount);
        }
        img->SetNativeSize();
    }
}

// ---- spinning ----

void LotteryPanel::OnSpinBtn() {
    // The cool-down is saved only when the plate stops, and the free flag is cleared only then, so
    // isRunning alone blocks a second press during the spin.
    if (CoolingTime() > 0 || isRunning) return;
    if (LocalData::GetBool("lotteryFree")) {
        RunPlate();
        return;
    }
    IAds* ads = AdsController::instance().AdsInstance();
    if (!ads) return;
    ads->PlayStimulateAds([this] { AdReward(); }, AdsController::PosName(AdsController::AdPos::Wheel));
}

void LotteryPanel::AdReward() {
    // The advert ends some time after the press, and a spin may have started in between.
    if (isRunning) return;
    RunPlate();
    AdsController::instance().AdsCallback(AdsController::AdPos::Wheel);
}

void LotteryPanel::RunPlate() {
    const Model* model = Model::instance;
    // Leaves before isRunning is set; otherwise the button would stay blocked with no tween to
    // release it.
    if (!model || model->incomeRateDic.empty()) return;
    isRunning = true;
    circle = 2;
    int sum = 0;
    for (const auto& [key, rate] : model->incomeRateDic) sum += rate.prob;
    // From 1 to sum - 1: the last slot wins with one weight less than it has.
    const int a = eng::Random::Range(1, sum);
    const int slot = PickSlot(model->incomeRateDic, a);
    angle = TurnFor(slot, static_cast<int>(model->incomeRateDic.size()), circle);
    // Kept for Reward, which runs when the plate stops; the prize is settled here and the turning
    // only shows it.
    rewardIndex = slot;
    gearImg->localRotation = 0;
    // The turn below is added to the current rotation, so the plate has to start from 0 for the
    // angle to end on the chosen slot.
    plate->localRotation = 0;
    // Two circles take 3 seconds. Gear and plate share that time, the gear speeding up while the
    // plate slows down.
    const float seconds = static_cast<float>(circle) * 1.5f;
    eng::tw::DORotate(gearImg.get(), 360.f, seconds, eng::RotateMode::LocalAxisAdd)
        .SetEase(eng::Ease::InCubic);
    eng::tw::DORotate(plate.get(), angle, seconds, eng::RotateMode::LocalAxisAdd)
        .SetEase(eng::Ease::OutCubic)
        .OnComplete([this] { OnPlateStopped(); });
    // Sent as the spin starts, so a daily task that counts spins moves on before the prize is
    // paid.
    EventCenter::Broadcast<int>(EventName::LotteryStarted, 1);
}

void LotteryPanel::OnPlateStopped() {
    isRunning = false;
    Reward();
    SetCoolingTime(drawCD);
    // Has to follow Reward, which clears the free flag and saves the cool-down; drawn earlier, the
    // button would still look ready.
    ChangeView();
}

void LotteryPanel::Reward() {
    LocalData::SetBool("lotteryFree", false);
    if (const Model* model = Model::instance) {
        const auto it = model->incomeRateDic.find(rewardIndex);
        // A prize the table lacks pays nothing, yet the cool-down below starts all the same.
        if (it != model->incomeRateDic.end() && it->second.award.size() >= 2) {
            const int kind = it->second.award[0], amount = it->second.award[1];
            if (kind == kGold)
                GoalRewards::PayGold(IncomeOf(amount));
            else if (kind == kDiamond)
                GoalRewards::PayDiamonds(amount);
        }
    }
    // Saved before the countdown starts, because each tick lowers the saved number.
    SetCoolingTime(drawCD);
    StartCountdown(drawCD);
}

// ---- the cool-down ----

void LotteryPanel::StartCountdown(int seconds) {
    // One countdown at a time.
    StopCountdown();
    // A cool-down of 0 starts no timer, and the wheel is ready again at once.
    if (!Controller::instance || seconds <= 0) return;
    // The coroutine only supplies the ticks; the time left lives in the save, so offline time can
    // shorten it while the timer runs.
    countdown_ = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
        seconds, 1, [this] { OnCountdownTick(); }, nullptr, transform.get()));
}

void LotteryPanel::StopCountdown() {
    if (countdown_ && Controller::instance) Controller::instance->StopCoroutine(countdown_);
    // The empty handle marks that no countdown is running, so a further call has nothing to stop.
    countdown_ = {};
}

void LotteryPanel::OnCountdownTick() {
    // Raising the value to at least 1 first keeps it from going below zero: 5 becomes 4, and 0
    // stays 0.
    SetCoolingTime(std::max(CoolingTime(), 1) - 1);
    const int left = CoolingTime();
    if (left <= 0) {
        adImg->localScale = {1, 1, 1};
        // If offline time has already cut the wait to 0, the next tick lands here and ends a timer
        // that was started for longer.
        StopCountdown();
        if (!btn->interactable) ChangeView();
    }
    if (left > 1) {
        // With 3725 seconds left, hour is 1, min is 62 - 60 = 2 and sec is 5, shown as 01:02:05.
        hour = left / 3600;
        min = left / 60 - hour * 60;
        sec = left % 60;
        coolingTimeText->text = eng::Format("{0:D2}:{1:D2}:{2:D2}", hour, min, sec);
    }
}

// The cool-down stays between 0 and a whole cool-down whatever the clock did: a long absence (or a clock
// jump of decades) only ends it.
void LotteryPanel::CalculateCoolingTime(int offlineTime) {
    if (offlineTime < 0) return;  // a clock set back
    const int64_t left = static_cast<int64_t>(CoolingTime()) - offlineTime;
    // With a cool-down of 600 and 200 seconds left, 50 seconds away leave 150, and 500 seconds
    // away leave 0. Only the saved number changes; the running countdown picks it up at its next
    // tick.
    SetCoolingTime(static_cast<int>(std::clamp<int64_t>(left, 0, std::max(drawCD, 0))));
}

void LotteryPanel::ChangeView() {
    eng::Image* glow = btnLightImg.get();
    if (CoolingTime() > 0) {
        // The label and the timer share the button and swap by scale, so just one of them is
        // visible.
        btnText->node()->localScale = {0, 0, 0};
        coolingTimeText->node()->localScale = {1, 1, 1};
        btn->interactable = false;
        adImg->localScale = {0, 0, 0};
        eng::tw::KillAll(glow);
        return;
    }
    btnText->text =
        LocalData::GetBool("lotteryFree") ? eng::Captions::Shown("领取") : eng::Captions::Shown("免费领取");
    adImg->localScale = {1, 1, 1};
    btnText->node()->localScale = {1, 1, 1};
    coolingTimeText->node()->localScale = {0, 0, 0};
    btn->interactable = true;
    // The fade loops without end, so the old one must be killed first or every call would add
    // another. It may have stopped at any alpha, hence the reset to full colour before the new one
    // starts.
    eng::tw::KillAll(glow);
    glow->color = {1, 1, 1, 1};
    eng::tw::DOFade(glow, 0.f, 0.7f).SetEase(eng::Ease::Linear).SetLoops(-1, eng::LoopType::Yoyo);
}

// ---- the main screen's wheel button ----

void LotteryPanel::PlayGameLotteryBtnAnim() {
    // The button invites a press only when a spin is possible.
    if (CoolingTime() > 0) return;
    eng::Node* button = gamePanelLotteryImg.get();
    eng::Node* small = gamePanelPlateImg.get();
    if (!button || !small) return;
    // The steps run one after another: the button widens, dips and widens again, the small plate
    // makes two full turns and so ends as it began, then the width settles at 154. Together they
    // last 3.9 seconds. The sequence is linked to the button and calls nothing in this panel.
    eng::tw::NewSequence()
        .Append(eng::tw::DOSizeDelta(button, {174, 139}, 0.3f).SetEase(eng::Ease::Linear))
        .Append(eng::tw::DOSizeDelta(button, {164, 139}, 0.15f).SetEase(eng::Ease::Linear))
        .Append(eng::tw::DOSizeDelta(button, {174, 139}, 0.15f).SetEase(eng::Ease::Linear))
        .Append(
            eng::tw::DORotate(small, 360.f, 1.5f, eng::RotateMode::LocalAxisAdd).SetEase(eng::Ease::OutCubic))
        .Append(
            eng::tw::DORotate(small, 360.f, 1.5f, eng::RotateMode::LocalAxisAdd).SetEase(eng::Ease::OutCubic))
        .Append(eng::tw::DOSizeDelta(button, {154, 139}, 0.3f).SetEase(eng::Ease::Linear))
        .SetLink(button);
}
