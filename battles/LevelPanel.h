#pragma once
// The chapter map behind the main screen's level tab: the chapter's picture with one node per level, a
// pointer on the level just cleared, a reward bubble over the next boss level and the start button. It owns
// the level progress (LevelID, saved as "level": levels cleared, and the Chapter id of the next level) and
// runs the chapter flow around each level battle: dialog before, strike, battle, then the banner of a
// finished chapter and the dialog after. Resident: built once from kTemplate inside the main screen's root,
// View::instance->levelPanel.
#include <memory>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Chapter.h"

class EnterLevelAnim;
class LevelDialog;
class LevelItem;
class NextChapter;

class LevelPanel {
  public:
    // root: an instance of kTemplate under the main screen's root. Builds the dialog box and the strike under
    // the main screen's parent.
    explicit LevelPanel(eng::Node* root);
    ~LevelPanel();
    LevelPanel(const LevelPanel&) = delete;
    LevelPanel& operator=(const LevelPanel&) = delete;

    int LevelID() const;
    // Raises (or re-applies) the progress: FinishLevel (1) before the new value is stored, only when it
    // grows.
    void SetLevelID(int value);

    // The start-up step: the stored progress, then the chapter.
    void Start();
    void OpenPanel();
    void ClosePanel();
    void EnterChapter();
    void PlayAnim(bool isReset);
    void SelecteCurLevel(LevelItem* item);
    // The start button.
    void OnStartClick();
    // After the victory window has closed a won level battle: the dialog after the level, or the banner of a
    // finished chapter built under `parent` (the victory window's parent).
    void AfterVictory(eng::Node* parent);

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::CanvasGroup> cg;
    eng::Ref<eng::RectMask> mask2d;
    eng::Ref<eng::Image> map;
    eng::Ref<eng::Image> light;
    eng::Ref<eng::Image> rewardIcon;
    eng::Ref<eng::Text> rewardText;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Node> reward;
    eng::Ref<eng::Node> pointer;
    eng::Ref<eng::Node> top;
    eng::Ref<eng::Node> startBtn;
    std::vector<std::unique_ptr<LevelItem>> levelItemList;
    std::vector<std::unique_ptr<LevelItem>> levelItemPool;
    int chapter = -1;
    LevelItem* curLevelItem = nullptr;
    std::unique_ptr<LevelDialog> levelDialog;
    std::unique_ptr<EnterLevelAnim> enterAnim;
    std::unique_ptr<NextChapter> nextChapter;

    static constexpr const char* kTemplate = "Prefab/levelPanel";
    static constexpr int kStartTextId = 129;
    static constexpr int kTitleTextId = 340;

  private:
    const Chapter* Record(int id) const;
    void ResetAnim();
    void PlaceBubble();
    void HideStartControls();
    void SetTitle(const Chapter* record);
    bool bubbleShown_ = true;
    eng::Liveness alive_;
};
