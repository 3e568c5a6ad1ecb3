#pragma once
// The main task chain: one goal at a time in table order (unlock profit items, pass a level, reach a power
// total, finish bounties), read from the live game state. A reached goal is claimed for diamonds and the
// chain moves on; the last task stays once rewarded ("RewardAllTask"). The main screen's task button shows
// the task's name and widens to show its reward strip when the task turns claimable. Saved: "mainTaskIndex"
// (current task), "RewardAllTask" (the chain is finished).
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/foundations/MainTask.h"

class MainTaskPanel {
  public:
    // root: an instance of kTemplate on the canvas. Binds its parts and the main screen's task button, clamps
    // the saved index to the table and subscribes to the events that move the progress.
    explicit MainTaskPanel(eng::Node* root);
    ~MainTaskPanel();
    MainTaskPanel(const MainTaskPanel&) = delete;
    MainTaskPanel& operator=(const MainTaskPanel&) = delete;

    // Redraws; widens the main screen's button when the task is claimable.
    void StartUp();
    void Shutdown() {}
    void OpenPanel();
    void ClosePanel();

    // Recomputes the progress and the claimable state.
    void RushValue();
    // The claim: diamonds, next task, narrow button.
    void Rewawrd();
    // Redraws the panel and the main screen's name.
    void ChangePanel();
    // The task button: the claim, or where the task's guide leads.
    void OnTaskBtn();

    // The progress (0 to 1) of the current task; types without progress give 0.
    float Progress();

    eng::Ref<eng::Node> transform;
    int index = 0;
    bool canReceive = true;
    eng::Ref<eng::Slider> productSlider;
    eng::Ref<eng::Text> productText, taskNameText, taskDesText, taskGoalText, rewardCountText, btnText;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Image> btnLightImg, sprImg;
    eng::Ref<eng::Image> gamePanelMainTaskImg;
    eng::Ref<eng::Text> gamePanelMainTaskText;
    eng::Ref<eng::Image> gamePanelRewardImg;
    MainTask mainTask;
    float moleculeCount = 0;
    std::vector<float> tempDen;

    static constexpr const char* kTemplate = "Prefab/Submodule/mainTaskPanel";
    static constexpr const char* kSpriteRoot = "MainTaskSpr/";
    // The main screen's task button: narrow shows the icon only, wide adds the name and the reward strip.
    static constexpr eng::Vec2 kWideBtn{400, 129}, kWideReward{230, 70};
    static constexpr eng::Vec2 kNarrowBtn{154, 129}, kNarrowReward{0, 70};
    static constexpr float kResizeSeconds = 0.3f;

  private:
    void Widen();
    void Narrow();
    void SetRed(bool on);
    void DrawGoal();
    int TaskCount() const;
};
