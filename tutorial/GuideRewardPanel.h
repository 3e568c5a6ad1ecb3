#pragma once
// The tutorial's end reward: a one-time pop-up that pays diamonds for having been led through the tutorial.
// The component sits on the root of kTemplate ("behaviour": {"type": "GuideRewardPanel", "rewardCount": 100})
// and runs itself: before its first frame it hooks the claim on "btn", fills its texts and opens; the claim
// saves "guideReward", pays rewardCount diamonds, flies them from the button, closes and removes the pop-up.
// Paid once: a claim while "guideReward" is already saved, or a second tap, pays nothing.
#include "engine/core/Component.h"
#include "engine/core/Node.h"

class GuideRewardPanel final : public eng::Component {
  public:
    static constexpr const char* kTemplate = "Prefab/Submodule/guideRewardPanel";
    static constexpr int kDefaultRewardCount = 100;
    // The pop-up leaves the screen this long after the claim, then is destroyed.
    static constexpr float kShrinkSeconds = 0.15f;

    // Registers the behaviour "GuideRewardPanel" for templates (field: rewardCount, an int).
    static void Register();
    // Builds the pop-up from kTemplate under viewRoot; nothing while one is already up there. Returns its
    // root, or nullptr when none was built.
    static eng::Node* Create(eng::Node* viewRoot);

    // The claim on "btn".
    void Claim();

    const char* TypeName() const override { return "GuideRewardPanel"; }
    void Start() override;

    int rewardCount = kDefaultRewardCount;

  private:
    eng::Ref<eng::Node> btn_;
    bool claimed_ = false;
};
