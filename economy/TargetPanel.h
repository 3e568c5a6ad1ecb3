#pragma once
// The production targets: level milestones of the profit items. Each item has its own ordered rows (lists 0
// to 9 of Model::targetDic) and list 10 holds rows every item must reach together. A reached row is finished
// once and for all ("target_{list}_{row}") and grants an income or a speed multiplier; the toast announces it
// and FinishTarget (1) is broadcast.
//
// The page is the gift tab's second page: ten item tabs, an all-items button and ten row slots, with the
// count of finished rows over all rows ("finishTargets"). The profit items ask TargetPanel::Target for their
// next target.
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TargetProfitItem;
class TargetPanelTargetItem;

class TargetPanel {
  public:
    // root: an instance of kTemplate under the gift tab. Throws eng::ResourceError naming a missing part.
    explicit TargetPanel(eng::Node* root);
    ~TargetPanel();
    TargetPanel(const TargetPanel&) = delete;
    TargetPanel& operator=(const TargetPanel&) = delete;

    // Builds the tabs and slots, counts every row, shows the all-items page, subscribes UpLv.
    void StartUp();
    void Shutdown();
    // Shows item 0's page and the lowest item level on the all-items button.
    void OpenPanel();
    void ClosePanel();

    // Saved "finishTargets"; setting it redraws the progress "{finished}/{all}".
    static int FinishTargets();
    void SetFinishTargets(int value);

    // The first unfinished row of item profitId: its level, the level of the row before it (0 for row 0) and
    // its index. All three are 0 once every row is finished (or the item has none).
    static void Target(int profitId, int& targetLv, int& lastTargetLv, int& targetIndex);
    // Every row of that list is finished (false for a list with no rows).
    static bool AllFinished(int listId);

    // UpLv: finishes the levelled item's reached rows, then the all-items rows every item has reached.
    void UpLvHandler(int id, int level);
    // Shows list `id` (0 to 9 an item page, 10 the all-items page).
    void UpdateTargetShow(int id);
    // Marks the chosen tab (id 0 to 9) or the all-items button (10).
    void RushProfitBtns(int id);

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Node> allProfitImg;
    eng::Ref<eng::Image> totalProfitImg;
    eng::Ref<eng::Text> totalText, allLevelText, levelText, desText;
    std::vector<std::unique_ptr<TargetProfitItem>> profitItemList;
    std::vector<std::unique_ptr<TargetPanelTargetItem>> targetItemList;
    eng::Ref<eng::GridLayout> gridLayoutGroup;
    eng::Ref<eng::Image> scrollView;
    int totalTargets = 0;
    // The list on show (0 to 10).
    int shownId = 10;

    static constexpr const char* kTemplate = "Prefab/Submodule/targetPanel";
    static constexpr int kAllItems = 10;
    static constexpr int kSlots = 10;

  private:
    // Grants per-item row `index` of list `id` (already checked as reached and unfinished).
    void FinishItemRow(int id, size_t index, const std::vector<float>& row);
    void FinishAllItemsRow(size_t index, const std::vector<float>& row);
};
