/*
 * Runs the interstitial offer as a chain of delays, tweens and callbacks, nearly all tied to the
 * root node so that they end with it. A wait leads to a showing, a tap to an ad request, and the
 * answer either to a payment or to giving up. The state value decides which late answers still
 * count, and the destroyed flag stops the steps that could run after the end. The root owns the
 * offer through a holder component, so destroying the root also frees the object.
 */
#include "framework/ads/IntersPanel.h"

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/shell/WalletHooks.h"
#include "framework/tools/Tool.h"

namespace {

// Keeps an offer built by IntersPanel::Build alive as long as its root: the offer outlives the window that
// built it, and its memory goes with the root's at the end of the frame it was destroyed in.
class OfferHolder final : public eng::Component {
  public:
    std::unique_ptr<IntersPanel> offer;
    const char* TypeName() const override { return "IntersPanel"; }
};

const Model& Config() {
    if (!Model::instance) throw std::logic_error("IntersPanel needs the Model: build it before the offer");
    return *Model::instance;
}

View& TheView() {
    if (!View::instance)
        throw std::logic_error("IntersPanel needs View::instance: build the offer in the game scene");
    return *View::instance;
}

}  // namespace

IntersPanel* IntersPanel::Build() {
    eng::Node* parent = TheView().transform.get();
    if (!parent) throw std::logic_error("IntersPanel::Build: View has no root canvas");
    eng::Node* root = eng::Templates::Instantiate(kTemplate, parent);
    auto* holder = root->AddComponent<OfferHolder>();
    // The constructor throws when the template lacks a part; the root is then destroyed, so no
    // half-built offer stays under the view.
    try {
        holder->offer = std::make_unique<IntersPanel>(root);
    } catch (...) {
        eng::Destroy(root);
        throw;
    }
    return holder->offer.get();
}

IntersPanel::IntersPanel(eng::Node* root)
    : transform(root),
      frame(eng::BindNode(root, "frame")),
      role(&eng::Bind<eng::SkeletonFigure>(root, "role")),
      btn(&eng::Bind<eng::Button>(root, "")),
      des(&eng::Bind<eng::Text>(root, "frame/des")) {
    // Zero scale hides the offer until its first showing, when the view's open animation is
    // started on it.
    root->localScale = {0, 0, 1};
    btn->onClick.AddListener([this] { Click(); }, root);
    EventCenter::AddListener<>(EventName::ClosePanel, this, [this] { Handler(); });
    adCount = Config().GlobalInt("InterstitialAdTimes");
    Timer();
}

IntersPanel::~IntersPanel() {
    Destroy();
    EventCenter::RemoveAllOf(this);
}

void IntersPanel::Timer() {
    if (destroyed_) return;
    state_ = State::Waiting;
    Tool::instance().Delay(
        Config().GlobalFloat("InterstitialAdSeconds"),
        [this] {
            // Stays true when another panel is open at this moment, which lets Handler open the
            // offer after a later close.
            canOpen = true;
            if (!TheView().AnyPanelOpen()) OpenPanel();
        },
        transform.get());
}

void IntersPanel::Handler() {
    if (destroyed_) return;
    // The check runs one update later, so a panel opened in the meantime still holds the offer
    // back.
    Tool::instance().Delay(
        0,
        [this] {
            if (canOpen && !TheView().AnyPanelOpen()) OpenPanel();
        },
        transform.get());
}

void IntersPanel::OpenPanel() {
    if (destroyed_) return;
    state_ = State::Showing;
    canOpen = false;
    // Counted when shown, not when paid. A configured 0 becomes -1 here and still gives one
    // showing, because the count is tested only after the reward.
    adCount -= 1;
    transform->SetAsLastSibling();
    btn->interactable = false;
    // The upper bound is exclusive, hence the + 1: the text id is one of 30001 to 30004.
    des->text = Config().GetLanguage(eng::Random::Range(kFirstText, kLastText + 1));
    eng::tw::Rewind(frame.get());
    role->node()->localScale = {0, 0, 1};
    frame->localScale = {0, 0, 1};
    TheView().OpenPanel(transform.get(), PanelAnim::OpenType::Type_0);
    Tool::instance().Delay(
        kEntryDelay, [this] { EnterRole(); }, transform.get());
}

void IntersPanel::EnterRole() {
    eng::SkeletonFigure& figure = *role;
    figure.SetSkeletonData(std::string(kSkeletonFolder) + skeletonNames[eng::Random::Range(0, 3)]);
    figure.SetAnimation(0, kIdleAnimation, true);

    eng::Node* r = figure.node();
    const eng::Vec2 size = r->RectSize();
    const float w = size.x, h = size.y;
    switch (eng::Random::Range(0, 3)) {
        case 0:  // from below
            r->localScale = {1.25f, 1.25f, 1};
            r->anchorMin = r->anchorMax = {0.5f, 0};
            // With h = 400 the figure starts 500 below its resting place, its full height at scale
            // 1.25.
            r->anchoredPosition = {0, -1.25f * h};
            tween = eng::tw::DOAnchorPosY(r, 0, kSlideSeconds);
            break;
        case 1:  // from the left
            r->localScale = {1.25f, 1.25f, 1};
            r->anchorMin = r->anchorMax = {0, 0};
            // 0.625 is half of the 1.25 scale. With w = 400 the figure is drawn 500 wide and
            // slides from -250 to 250, measured from the left edge.
            r->anchoredPosition = {-0.625f * w, 0};
            tween = eng::tw::DOAnchorPosX(r, 0.625f * w, kSlideSeconds);
            break;
        default:  // from the right, mirrored
            r->localScale = {-1.25f, 1.25f, 1};
            r->anchorMin = r->anchorMax = {1, 0};
            r->anchoredPosition = {0.625f * w, 0};
            tween = eng::tw::DOAnchorPosX(r, -0.625f * w, kSlideSeconds);
            break;
    }
    // Without auto-kill the finished slide stays usable, which AdReward needs to play it
    // backwards.
    tween.SetAutoKill(false).SetLink(transform.get()).OnComplete([this] { PopFrame(); });
}

void IntersPanel::PopFrame() {
    eng::Node* f = frame.get();
    if (!f) return;
    // The frame bounces into view after the slide. The steps add up to 0.77 s, and only then does
    // the button accept a tap.
    eng::tw::NewSequence()
        .AppendInterval(0.3f)
        .Append(eng::tw::DOScale(f, eng::Vec3{1.2f, 0.8f, 1}, 0.15f))
        .Append(eng::tw::DOScale(f, eng::Vec3{0.8f, 1.2f, 1}, 0.12f))
        .Append(eng::tw::DOScale(f, eng::Vec3{1.1f, 0.9f, 1}, 0.1f))
        .Append(eng::tw::DOScale(f, eng::Vec3{1, 1, 1}, 0.1f))
        .AppendCallback([this] {
            if (state_ == State::Showing) btn->interactable = true;
        })
        .SetLink(transform.get());
}

void IntersPanel::Click() {
    if (destroyed_ || state_ != State::Showing) return;
    btn->interactable = false;
    // Set before the request, because both answers below act only in this state. The first one to
    // arrive changes it, so a second one does nothing.
    state_ = State::Requesting;
    IAds* ads = AdsController::instance().AdsInstance();
    const eng::Ref<eng::Node> root = transform;
    // The answers come later: each is tied to the root, so none reaches a destroyed offer.
    auto onShown = [this, root] {
        if (root && state_ == State::Requesting) AdReward();
    };
    auto onMissed = [this, root] {
        if (root && state_ == State::Requesting) GiveUp();
    };
    // A refused request never runs its callbacks, so the offer has to be ended here.
    if (!ads || !ads->PlayInsertAds(onShown, kPlacement, onMissed)) {
        GiveUp();
        return;
    }
    // Silence from the ad service is treated like a missed ad; GiveUp and AdReward both cancel
    // this timer.
    timeout_ = Tool::instance().Delay(kAdTimeoutSeconds, onMissed, transform.get());
}

void IntersPanel::GiveUp() {
    if (destroyed_) return;
    timeout_.Kill();
    TheView().ClosePanel(transform.get(), PanelAnim::CloseType::Type_1);
    Destroy();
}

void IntersPanel::AdReward() {
    if (destroyed_) return;
    timeout_.Kill();
    state_ = State::Rewarding;
    AdsController::instance().AdsCallback(AdsController::AdPos::Online);
    // Two waits of 0.5 s follow each other: the first keeps the offer still, the second leaves
    // time for the 0.2 s slide back before paying and closing.
    Tool::instance().Delay(
        kLeaveDelay,
        [this] {
            frame->localScale = {0, 0, 1};
            tween.PlayBackwards();  // the character leaves the way it came
            Tool::instance().Delay(
                kLeaveDelay,
                [this] {
                    // The slide was kept from killing itself, so it is released here; the next
                    // showing creates a new one.
                    tween.Kill();
                    tween = eng::Tween();
                    PayDiamonds(Config().GlobalInt("InterstitialAdGems"));
                    TheView().ClosePanel(transform.get(), PanelAnim::CloseType::Type_1);
                    // With a configured count of 2, the first showing leaves 1 and starts another
                    // wait, and the second leaves 0 and ends the offer.
                    if (adCount <= 0)
                        Destroy();
                    else
                        Timer();
                },
                transform.get());
        },
        transform.get());
}

void IntersPanel::Destroy() {
    if (destroyed_) return;
    // Set before the other steps, so a nested call, or the destructor's call when the root is
    // freed, returns at once.
    destroyed_ = true;
    state_ = State::Destroyed;
    canOpen = false;
    timeout_.Kill();
    tween.Kill();
    // Removed before the panel is closed below, so that a ClosePanel event can no longer reach
    // this offer.
    EventCenter::RemoveListener<>(EventName::ClosePanel, this);
    if (eng::Node* root = transform.get()) {
        // Never leave a destroyed offer in the open-panel list (it would hold every other feature back).
        if (View::instance && View::instance->IsOpen(root))
            View::instance->ClosePanel(root, PanelAnim::CloseType::Type_1);
        eng::Destroy(root);
    }
}

void IntersPanel::PayDiamonds(int gems) {
    // Through the wallet, so the counter redraws (straight into the saved keys when the main screen is not
    // built: the offer tested on its own).
    WalletHooks::PayInterstitialDiamonds(gems);
}
