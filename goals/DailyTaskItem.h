#pragma once
// One row of the daily tasks: the task of one slot, its progress bar, its state (in progress, claimable,
// claimed) and its claim button. Claimable rows move to the top of the list, claimed rows to its end. Saved
// per slot: "dailyTaskId_{0}", "dailyTaskMolecule_{0}" (progress, never capped), "dailyTaskDenominator_{0}"
// (target), "dailyTaskReward_{0}" (claimed).
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/foundations/DailyTask.h"

class DailyTaskPanel;

class DailyTaskItem {
  public:
    enum Status { Claimed = -1, InProgress = 0, Claimable = 1 };

    // root: an instance of kTemplate under the list. Binds the parts, wires the claim, refreshes and sets the
    // icon.
    DailyTaskItem(eng::Node* root, int index, const DailyTask& record, DailyTaskPanel& owner);
    ~DailyTaskItem();
    DailyTaskItem(const DailyTaskItem&) = delete;
    DailyTaskItem& operator=(const DailyTaskItem&) = delete;

    // Rereads the slot, redraws the texts and the bar, works out the state.
    void ChangeItem();
    // Works out the state from the saved progress (moves the row and lights the red dot as it goes).
    void RushItem();
    // The claim button.
    void OnClaim();

    const DailyTask& Record() const { return record_; }
    int Molecule() const;
    void AddMolecule(int n);
    int Denominator() const;
    bool Rewarded() const;

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Slider> productSlider;
    eng::Ref<eng::Node> finishImg, btnLightImg;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Text> infoText, rewardCountText;
    eng::Ref<eng::Image> sprImage;
    int index = 0;
    int id = 0;
    int status = InProgress;
    int count = 5;

    static constexpr const char* kTemplate = "Prefab/Submodule/dailyTaskItem";

    static std::string IdKey(int slot) { return "dailyTaskId_" + std::to_string(slot); }
    static std::string MoleculeKey(int slot) { return "dailyTaskMolecule_" + std::to_string(slot); }
    static std::string DenominatorKey(int slot) { return "dailyTaskDenominator_" + std::to_string(slot); }
    static std::string RewardKey(int slot) { return "dailyTaskReward_" + std::to_string(slot); }

  private:
    void SetIcon();
    void SetButtonLook(bool enabled);

    DailyTask record_;
    DailyTaskPanel& owner_;
    std::string moleculeKey_, denominatorKey_, rewardKey_;
};
