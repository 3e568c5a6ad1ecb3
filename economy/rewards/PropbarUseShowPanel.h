#pragma once
// The used-card popup: the card's character (or the castle) springs in under a turning light with three
// twinkling stars, the title names the target, and a row shows the level before and after (level cards) or
// the buff and its seconds (income and discount cards). A tap closes it once the background has arrived.
// Resident: built once from kTemplate on the canvas, kept in View::instance->usePropShowPanel.
#include <array>

#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Propbar.h"

class PropbarUseShowPanel {
  public:
    // root: an instance of kTemplate (its root takes the tap). Hides it. Throws eng::ResourceError naming a
    // missing part.
    explicit PropbarUseShowPanel(eng::Node* root);
    ~PropbarUseShowPanel();
    PropbarUseShowPanel(const PropbarUseShowPanel&) = delete;
    PropbarUseShowPanel& operator=(const PropbarUseShowPanel&) = delete;

    // Opens for the card `prop` just used; levelBefore: the target's level before the card (the lowest item
    // level for the castle).
    void OpenPanel(const Propbar& prop, int levelBefore);
    // The tap: closes once canTouch.
    void OnClick();

    eng::Ref<eng::Node> root;
    eng::Ref<eng::SkeletonFigure> sg;
    eng::Ref<eng::Image> lightImg, bgImg, titleImg;
    std::array<eng::Ref<eng::Image>, 3> starImg;
    eng::Ref<eng::Text> titleText, rewardBuffText, rewardLevelText_0, rewardLevelText_1, continueText;
    eng::Ref<eng::Node> rewardLevel, rewardBuff;
    float scaleFloat = 1;
    bool canTouch = false;

    static constexpr const char* kTemplate = "Prefab/Submodule/propbarUseShowPanel";
    static constexpr const char* kCastleSkeleton = "SkeletonData/skeleton_SkeletonData_castle";
    static constexpr int kCastleName = 125;
    static constexpr int kContinueText = 0;
    static constexpr int kIncomeText = 349;
    static constexpr int kDiscountText = 350;

  private:
    void Entry();
    void Twinkle(size_t star);
};
