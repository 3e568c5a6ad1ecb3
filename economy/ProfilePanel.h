#pragma once
// The character card: an introduction of a profit item's character, shown for one unlock at a time. The name,
// description and character line slide in, the element icon lands, then the continue hint fades in; a tap
// after that closes the card and runs the unlock's continuation (the purchase).
//
// Built by the game's start-up step from kTemplate while any profit item is locked (View::profilePanel).
// Closing the card of profit 2 unlocks the gift tab ("funcUnlock_100", tutorial step 16), of profit 4 the
// level tab
// ("funcUnlock_101", step 20). Once every item is open the card's object is destroyed.
#include <functional>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Profit.h"

class ProfilePanel {
  public:
    // root: an instance of kTemplate (itself a button). Throws eng::ResourceError naming a missing part.
    explicit ProfilePanel(eng::Node* root);
    ~ProfilePanel();
    ProfilePanel(const ProfilePanel&) = delete;
    ProfilePanel& operator=(const ProfilePanel&) = delete;

    // Shows the card for p; callBack runs when the card closes.
    void OpenPanel(const Profit& p, std::function<void()> callBack);
    void ClosePanel();
    // The introduction has ended (the continue hint is fully shown): a tap now closes the card.
    bool CanClose() const;

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Text> name, des, character, ct;
    eng::Ref<eng::Node> bg;
    eng::Ref<eng::SkeletonFigure> sg;
    eng::Ref<eng::Image> att;
    std::function<void()> callBack;
    Profit p;
    // Run on the frame after the card destroyed its object (every item open): the owner frees the card.
    std::function<void()> onRetired;

    static constexpr const char* kTemplate = "Prefab/profilePanel";
    static constexpr int kContinueTextId = 139;
    static constexpr int kGiftTabFeature = 100;
    static constexpr int kLevelTabFeature = 101;
    static constexpr int kGiftGuideStep = 16;
    static constexpr int kLevelGuideStep = 20;

  private:
    void OnClick();
    // False once the card is gone: its delays check it.
    eng::Liveness alive_;
};
