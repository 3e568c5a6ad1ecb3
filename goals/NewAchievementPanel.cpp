/*
 * Shows one raised achievement as a popup and pays for it when the player taps it away. OpenPanel
 * fills in the texts and collapses the parts, then Entrance runs a chain of tweens whose star step
 * sets canClosePanel. Before that point ClosePanel does nothing; afterwards it closes the popup,
 * clears the pending mark and pays. achIndex carries the row from opening to paying.
 */
#include "goals/NewAchievementPanel.h"

#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"
#include "goals/AchievementPanel.h"
#include "goals/AchievementPanelItem.h"
#include "goals/AchievementReward.h"

namespace {

constexpr eng::Color kClearWhite{1, 1, 1, 0};

// Null stands for a missing Model as well as a missing row, so a non-null result also shows that
// Model::instance can be used.
const Achievement* RecordAt(int index) {
    const Model* model = Model::instance;
    if (!model) return nullptr;
    const auto it = model->achDic.find(index);
    return it == model->achDic.end() ? nullptr : &it->second;
}

}  // namespace

NewAchievementPanel::NewAchievementPanel(eng::Node* root) : transform(root) {
    if (!root) throw std::invalid_argument("NewAchievementPanel needs the root of its template (got none)");
    root->localScale = {0, 0, 0};
    lightImg = &eng::Bind<eng::Image>(root, "ach/lightImg");
    sprImg = &eng::Bind<eng::Image>(root, "ach/sprImg");
    starImg = &eng::Bind<eng::Image>(root, "ach/star");
    achRT = eng::BindNode(root, "ach");
    rewardRT = eng::BindNode(root, "reward");
    titleText = &eng::Bind<eng::Text>(root, "ach/title");
    nameText = &eng::Bind<eng::Text>(root, "ach/nameImg/nameText");
    rewardText = &eng::Bind<eng::Text>(root, "reward/rewardText");
    continueText = &eng::Bind<eng::Text>(root, "continueText");
    eng::Bind<eng::Button>(root, "").onClick.AddListener([this] { ClosePanel(); }, root);
}

NewAchievementPanel::~NewAchievementPanel() = default;

void NewAchievementPanel::OpenPanel(int index) {
    const Achievement* ach = RecordAt(index);
    if (!ach || !View::instance) {
        eng::log::Error("NewAchievementPanel: no achievement " + std::to_string(index) + "; nothing shown");
        isShowing = false;
        return;
    }
    achIndex = index;
    canClosePanel = false;
    sprImg->sprite = eng::SpriteCatalog::GetAtlasSprite(Model::instance->otherSprite, ach->pic);
    sprImg->SetNativeSize();
    nameText->text = Model::instance->GetLanguage(ach->name);
    rewardText->text = AchievementReward::AwardText(*ach, 0);

    View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    // An earlier showing leaves these parts at full size, so they are collapsed again before the
    // entrance. The star starts clear and turned by 90.
    achRT->localScale = {0, 0, 0};
    rewardRT->localScale = {0, 0, 0};
    continueText->color = kClearWhite;
    lightImg->node()->localRotation = 0;
    starImg->node()->localScale = {0, 0, 0};
    starImg->node()->localRotation = 90;
    starImg->color = kClearWhite;

    isShowing = true;
    // The index serves both as row key and as list position; a list too short for it gets no mark.
    if (AchievementPanel* list = View::instance->achievementPanel;
        list && index < static_cast<int>(list->itemList.size()))
        list->itemList[static_cast<size_t>(index)]->newImg->SetActive(true);
    Tool::instance().Delay(
        0.2f, [this] { Entrance(); }, transform.get());
}

void NewAchievementPanel::Entrance() {
    eng::tw::DOScale(achRT.get(), 1.f, 0.2f)
        .SetEase(eng::Ease::OutBack)
        .SetLink(transform.get())
        .OnComplete([this] {
            Tool::instance().Rorate(lightImg->node(), 5, true);
            eng::tw::DOScale(rewardRT.get(), 1.f, 0.1f).SetDelay(0.25f).SetLink(transform.get());
            eng::tw::DOColor(continueText.get(), eng::Color::White(), 0.1f)
                .SetDelay(0.25f)
                .SetLink(transform.get())
                .OnComplete([this] {
                    eng::tw::DOColor(continueText.get(), kClearWhite, 1.f)
                        .SetLoops(-1, eng::LoopType::Yoyo)
                        .SetLink(transform.get());
                });
            eng::Node* star = starImg->node();
            eng::tw::DOScale(star, 1.f, 0.2f).SetLink(transform.get());
            eng::tw::DORotate(star, 0.f, 0.2f).SetLink(transform.get());
            eng::tw::DOColor(starImg.get(), eng::Color::White(), 0.2f)
                .SetLink(transform.get())
                .OnComplete([this] { canClosePanel = true; });
        });
}

void NewAchievementPanel::ClosePanel() {
    if (!canClosePanel || !View::instance) return;
    // Cleared at once, so a second tap during the closing animation cannot pay again.
    canClosePanel = false;
    isShowing = false;
    View::instance->ClosePanel(transform.get(), PanelAnim::CloseType::Type_1);
    // The hint's pulse has no end of its own and would run on in the closed panel.
    eng::tw::KillAll(continueText.get());
    eng::tw::KillAll(lightImg->node());
    const Achievement* ach = RecordAt(achIndex);
    if (!ach) return;
    // The mark goes before paying: a reward that fails must not be paid a second time at the next start.
    AchievementPanel::ClearPending(ach->id);
    AchievementReward::Pay(*ach, 1, AchievementReward::From::Popup);
}
