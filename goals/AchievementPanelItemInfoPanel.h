#pragma once
// The detail window of one achievement (a tap on its row): progress, current and next reward, next target,
// and the button that claims the next level (or closes the window at the top level).
#include <array>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Achievement.h"

class AchievementPanel;

class AchievementPanelItemInfoPanel {
  public:
    // root: an instance of kTemplate under the achievement list's root.
    AchievementPanelItemInfoPanel(eng::Node* root, AchievementPanel& owner);
    ~AchievementPanelItemInfoPanel();
    AchievementPanelItemInfoPanel(const AchievementPanelItemInfoPanel&) = delete;
    AchievementPanelItemInfoPanel& operator=(const AchievementPanelItemInfoPanel&) = delete;

    void OpenPanel(int index, const Achievement& ach);
    void ClosePanel();
    // Draws the achievement shown (at opening and after each claim).
    void RushPanel();
    // The button: closes at the top level, claims the next level when its target is reached.
    void OnBtn();

    eng::Ref<eng::Node> transform;
    std::array<eng::Ref<eng::Image>, 5> starImgArr;
    eng::Ref<eng::Image> bgImg, nameImg, sprImg;
    eng::Ref<eng::Text> nameText, nowInfoText, nowRewardInfoText, nextRewardInfoText, nextTargetInfoText;
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::Text> sliderText;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Text> btnText;
    int index = -1;
    Achievement ach;
    int btnStatus = -1;

    static constexpr const char* kTemplate = "Prefab/Submodule/achievementPanelItemInfoPanel";

  private:
    AchievementPanel& owner_;
};
