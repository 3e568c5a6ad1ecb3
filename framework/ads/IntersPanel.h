#pragma once
// The interstitial offer: a character slides in beside a speech frame and offers diamonds for watching an
// interstitial. Each offer object shows itself "InterstitialAdTimes" times (at least once), each time
// "InterstitialAdSeconds" after the last, only while no other panel is open, and destroys itself when its
// offers are used up or when no interstitial is ready. Built under View's root from kTemplate (by the offline
// window):
//     IntersPanel::Build();   // the offer then owns itself: it lives until its root is destroyed
//
// States: waiting (the wait runs) -> ready (canOpen, a panel is open) -> showing (button off during the
// entry, then on) -> requesting (button off) -> rewarding (1 s) -> waiting again, or destroyed once adCount
// <= 0. A request that finds no interstitial, or whose interstitial closes or fails before it is shown, or
// that hears nothing for kAdTimeoutSeconds, closes and destroys the offer without paying.
#include <array>
#include <memory>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class IntersPanel {
  public:
    // root: an instance of kTemplate under View's root (a button covering it, children "role" and "frame",
    // "des" under "frame"). Throws ResourceError naming a missing part. Hides the root, listens to ClosePanel
    // and starts the first wait.
    explicit IntersPanel(eng::Node* root);
    // Runs the destroy step if it has not run.
    ~IntersPanel();
    IntersPanel(const IntersPanel&) = delete;
    IntersPanel& operator=(const IntersPanel&) = delete;

    // Instantiates kTemplate under View's root and builds an offer owned by its root. Returns it (valid until
    // the root is destroyed). Throws ResourceError when the template is missing; needs View::instance.
    static IntersPanel* Build();

    eng::Ref<eng::Node> transform;  // the offer's root
    eng::Ref<eng::Node> frame;
    eng::Ref<eng::SkeletonFigure> role;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Text> des;
    int adCount = 0;
    bool canOpen = false;
    static constexpr std::array<const char*, 3> skeletonNames = {"skeleton_SkeletonData_dialogue_101",
                                                                 "skeleton_SkeletonData_dialogue_103",
                                                                 "skeleton_SkeletonData_dialogue_201"};
    // The character's slide of the current showing, kept so that it can play backwards.
    eng::Tween tween;

    // Shows one offer.
    void OpenPanel();
    // Starts the wait for the next offer.
    void Timer();
    // ClosePanel listener: opens at the next tween update when the offer is due and no panel is open.
    void Handler();
    // The interstitial was shown: count it, let the character leave, pay, close; then wait again or go.
    void AdReward();
    // The destroy step: the root goes at once and the ClosePanel listener with it.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    static constexpr const char* kTemplate = "Prefab/intersPanel";
    static constexpr const char* kSkeletonFolder = "SkeletonData/Role/";
    static constexpr const char* kIdleAnimation = "huxi";
    static constexpr const char* kPlacement = "Online";
    static constexpr int kFirstText = 30001;
    static constexpr int kLastText = 30004;
    static constexpr float kEntryDelay = 0.15f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kLeaveDelay = 0.5f;
    static constexpr float kAdTimeoutSeconds = 60;

  private:
    enum class State { Waiting, Showing, Requesting, Rewarding, Destroyed };
    void Click();
    void EnterRole();
    void PopFrame();
    // No interstitial after the tap: close without reward and go.
    void GiveUp();
    // Until the wallet's owner pays the reward popup's way, the diamonds go straight to the wallet keys.
    static void PayDiamonds(int gems);

    State state_ = State::Waiting;
    bool destroyed_ = false;
    eng::Tween timeout_;
};
