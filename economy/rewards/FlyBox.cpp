/*
 * Runs a bonus box through a cycle of parked, flying and cooling. A single timer leads to Play,
 * which fixes the reward and starts a repeating Step; leaving the screen or being tapped ends the
 * flight and arms the timer again. isShowing marks a flight that can be tapped, and isCooling
 * keeps the UserShowFlyBox event from cutting a wait short. The timer, the flight routine and the
 * listener all call back into this object, so its destructor cancels them.
 */
#include "economy/rewards/FlyBox.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Component.h"
#include "engine/platform/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/CurrencyAnim.h"
#include "framework/tools/Tool.h"

namespace {

// Keeps the box alive as long as its root.
class FlyBoxHolder final : public eng::Component {
  public:
    std::unique_ptr<FlyBox> box;
    const char* TypeName() const override { return "FlyBox"; }
};

}  // namespace

FlyBox* FlyBox::Build(eng::Node* mainScreen) {
    if (!mainScreen) throw std::logic_error("FlyBox::Build: no main screen to fly over");
    eng::Node* r = eng::Templates::Instantiate(kTemplate, mainScreen);
    auto* holder = r->AddComponent<FlyBoxHolder>();
    // If a part is missing the constructor throws; the instance is then destroyed so that no
    // ownerless box stays on the main screen, and the caller still gets the error.
    try {
        holder->box = std::make_unique<FlyBox>(r);
    } catch (...) {
        eng::Destroy(r);
        throw;
    }
    return holder->box.get();
}

FlyBox* FlyBox::Of(eng::Node* r) {
    auto* holder = r ? r->GetComponent<FlyBoxHolder>() : nullptr;
    return holder ? holder->box.get() : nullptr;
}

FlyBox::FlyBox(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("FlyBox needs the root of its template (got none)");
    sg = &eng::Bind<eng::SkeletonFigure>(r, "");
    eng::Bind<eng::Button>(r, "").onClick.AddListener([this] { OnClick(); }, r);
    speedX = kSpeedX;
    r->SetSiblingIndex(kChildPosition);
    sg->SetEnabled(false);
    // The parking spot lies one full box width beyond half the screen: with a screen 1080 wide and
    // a box of 200, x is 740. The height comes from the template.
    initPos = {Tool::instance().screenWidth * 0.5f + r->RectSize().x, r->anchoredPosition.y};
    r->anchoredPosition = initPos;
    LocalData::SetInt("flyBoxTime", static_cast<int>(kWait));
    EventCenter::AddListener<>(EventName::UserShowFlyBox, this, [this] { ShowFlyBox(); });
    Arm(kFirstStart);
}

FlyBox::~FlyBox() {
    EventCenter::RemoveAllOf(this);
    coolingTween.Kill();
    StopFlight();
}

// An item counts as open from level 1. Without a main panel the result is 0, which keeps the box
// grounded.
int FlyBox::OpenItems() {
    GamePanel* game = GamePanel::Main();
    int open = 0;
    if (game)
        for (const auto& item : game->profitList)
            if (item->CurLv() > 0) ++open;
    return open;
}

void FlyBox::Arm(float seconds) {
    coolingTween.Kill();
    coolingTween = Tool::instance().Delay(
        seconds, [this] { Play(); }, root.get());
}

// With too few open items it returns without arming a new timer, so only UserShowFlyBox can try
// again.
void FlyBox::Play() {
    GamePanel* game = GamePanel::Main();
    if (!game || OpenItems() < kItemsNeeded) return;
    eng::Node* r = root.get();
    eng::tw::Rewind(r);
    // Parks after the rewind, so the flight starts from initPos wherever the rewound tweens leave
    // the root.
    Park();
    sg->SetEnabled(true);
    isShowing = true;
    isCooling = false;
    speedX = kSpeedX;
    speedY = 0;

    // The reward is fixed at take-off; income gained during the flight doesn't change it. A minute
    // worth 600 pays 600 from a normal box and 3000 from an ad box.
    income = game->Income(kIncomeSeconds);
    if (commonBoxCount > 2) {
        isAd = false;
    } else if (eng::Random::Range(0, 2) == 1) {
        isAd = false;
        commonBoxCount += 1;
    } else {
        isAd = true;
    }
    sg->SetSkeletonData(isAd ? kAdSkeleton : kNormalSkeleton);
    sg->Initialize(true);
    sg->SetAnimation(0, "huxi", true);

    // Ends any earlier flight first; two routines would move the box at double speed.
    StopFlight();
    if (Controller::instance)
        flight = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
            -1, kTick, [this] { Step(); }, {}, r));
}

// One step of the flight: at most one per frame, so the box keeps pace with the frames, not the clock.
void FlyBox::Step() {
    eng::Node* r = root.get();
    if (!r || !isShowing) return;
    // speedY is the angle of the wave, not a speed. After 157 steps it is 1.57, so the box is near
    // its peak of 150 and has moved 706.5 to the left. The height is set outright, so the parked
    // height no longer counts.
    speedY += 0.01f;
    r->anchoredPosition = {r->anchoredPosition.x - speedX, kWave * std::sin(speedY)};
    // Mirrors the parking spot: with 1080 and 200 the flight from 740 ends below -740, after 329
    // steps.
    if (r->anchoredPosition.x < -(Tool::instance().screenWidth * 0.5f) - r->RectSize().x) {
        isShowing = false;
        sg->SetEnabled(false);
        isCooling = true;
        StopFlight();
        Arm(kWait);
    }
}

void FlyBox::StopFlight() {
    if (Controller::instance && flight) Controller::instance->StopCoroutine(flight);
    // Clearing the handle makes a second call do nothing.
    flight = {};
}

void FlyBox::Park() {
    if (eng::Node* r = root.get()) r->anchoredPosition = initPos;
}

// Can bring the first flight forward, as isCooling is still false before it. Arming first replaces
// the pending start timer, which could otherwise fire Play again in mid-flight.
void FlyBox::ShowFlyBox() {
    if (isShowing || isCooling || OpenItems() <= kItemsNeeded - 1) return;
    Arm(kWait);
    LocalData::SetBool("AdFlyBox", true);
    LocalData::SetInt("flyBoxTime", static_cast<int>(kWait));
    Play();
}

void FlyBox::OnClick() {
    // Disabling the figure doesn't remove the click listener, so this check is what ignores taps
    // on a parked box and a second tap on the same flight.
    if (!isShowing) return;
    GamePanel* game = GamePanel::Main();
    if (!isAd) {
        if (game) game->SetGold(BigNum::Add(game->Gold(), income));
        if (View::instance && View::instance->goldAnim)
            View::instance->goldAnim->PlayCurrencyAnim(root->position());
    } else if (IAds* ads = AdsController::instance().AdsInstance()) {
        // The answer comes later: it pays only while this box still exists.
        const eng::Ref<eng::Node> alive = root;
        ads->PlayStimulateAds(
            [this, alive] {
                if (alive) AdReward();
            },
            AdsController::PosName(AdsController::AdPos::FlyBox));
    }
    eng::Services::Analytics().Track("FlyBoxReward", {{"Type", isAd ? "ad" : "normal"}});
    // Runs for both kinds of box, without waiting for the video. Parking has to follow the coin
    // animation above, which starts from the box's position at the tap.
    isShowing = false;
    Park();
    sg->SetEnabled(false);
    isCooling = true;
    StopFlight();
    Arm(kWait);
    LocalData::SetInt("flyBoxTime", static_cast<int>(kWait));
    LocalData::AddInt("flyBoxReceiveCount", 1);
}

void FlyBox::AdReward() {
    if (GamePanel* game = GamePanel::Main())
        game->SetGold(BigNum::Add(game->Gold(), BigNum::Multiply(income, kAdFactor)));
    CurrencyAnim* anim = View::instance ? View::instance->goldAnim.get() : nullptr;
    if (anim) {
        // Five bursts in all: one at the centre now, then the four corners after 0.2, 0.4, 0.6 and
        // 0.8 s. The delayed ones look up the view again, as it may be gone by then.
        anim->PlayCurrencyAnim({0, 0, 0});
        const eng::Vec3 spots[] = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
        for (int i = 0; i < 4; ++i)
            Tool::instance().Delay(
                0.2f * static_cast<float>(i + 1),
                [at = spots[i]] {
                    if (View::instance && View::instance->goldAnim)
                        View::instance->goldAnim->PlayCurrencyAnim(at);
                },
                root.get());
    }
    AdsController::instance().AdsCallback(AdsController::AdPos::FlyBox);
}
