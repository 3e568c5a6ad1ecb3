/*
 * Shows one achievement in detail and lets the player claim its next level. A row's click calls
 * OpenPanel, which stores the index and record and has RushPanel fill the window from the row's
 * saved state. RushPanel also sets btnStatus, the one value OnBtn goes by: 1 closes, 0 claims and
 * -1 does nothing. A claim raises the row's level, pays, refills the window for the following
 * level and has the owner update the red dot.
 */
#include "goals/AchievementPanelItemInfoPanel.h"

#include <algorithm>
#include <string>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"
#include "goals/AchievementPanel.h"
#include "goals/AchievementPanelItem.h"
#include "goals/AchievementReward.h"

namespace {

std::string GoalText(const Achievement& ach, int entry) {
    // An entry past the last target gives an empty text. Model::instance is used unchecked, so
    // callers must have tested it, as RushPanel does.
    if (entry < 0 || static_cast<size_t>(entry) >= ach.goalUp.size()) return "";
    return eng::Format(Model::instance->GetLanguage(ach.goal), ach.goalUp[static_cast<size_t>(entry)]);
}

}  // namespace

AchievementPanelItemInfoPanel::AchievementPanelItemInfoPanel(eng::Node* root, AchievementPanel& owner)
    : transform(root), owner_(owner) {
    if (!root)
        throw std::invalid_argument(
            "AchievementPanelItemInfoPanel needs the root of its template (got none)");
    root->localScale = {0, 0, 0};
    for (int k = 0; k < 5; ++k)
        starImgArr[k] = &eng::Bind<eng::Image>(root, "icon/star_" + std::to_string(k));
    bgImg = &eng::Bind<eng::Image>(root, "icon/bgImg");
    nameImg = &eng::Bind<eng::Image>(root, "icon/nameImg");
    sprImg = &eng::Bind<eng::Image>(root, "icon/sprImg");
    nameText = &eng::Bind<eng::Text>(root, "icon/nameImg/nameText");
    nowInfoText = &eng::Bind<eng::Text>(root, "nowInfoText");
    nowRewardInfoText = &eng::Bind<eng::Text>(root, "down/nowRewardInfoText");
    nextRewardInfoText = &eng::Bind<eng::Text>(root, "down/nextRewardInfoText");
    nextTargetInfoText = &eng::Bind<eng::Text>(root, "down/nextTargetInfoText");
    slider = &eng::Bind<eng::Slider>(root, "down/product");
    sliderText = &eng::Bind<eng::Text>(root, "down/product/productText");
    btn = &eng::Bind<eng::Button>(root, "btn");
    btnText = &eng::Bind<eng::Text>(root, "btn/Text");
    // These headings do not depend on the row shown, so they are set once here and RushPanel
    // leaves them alone.
    eng::Bind<eng::Text>(root, "nowInfoTitleText").text = eng::Captions::Shown("说明");
    eng::Bind<eng::Text>(root, "down/nowRewardText").text = eng::Captions::Shown("当前加成");
    eng::Bind<eng::Text>(root, "down/nextRewardText").text = eng::Captions::Shown("下一级");
    eng::Bind<eng::Text>(root, "down/nextTargetText").text = eng::Captions::Shown("成就目标");
    eng::Bind<eng::Button>(root, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, root);
    btn->onClick.AddListener([this] { OnBtn(); }, root);
}

AchievementPanelItemInfoPanel::~AchievementPanelItemInfoPanel() = default;

void AchievementPanelItemInfoPanel::OpenPanel(int i, const Achievement& record) {
    if (i < 0 || i >= static_cast<int>(owner_.itemList.size())) {
        eng::log::Error("AchievementPanelItemInfoPanel: no row " + std::to_string(i));
        return;
    }
    // Both must be set before RushPanel, which takes texts from the record and progress from the
    // row at index; they have to belong to the same achievement.
    index = i;
    ach = record;
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    RushPanel();
}

void AchievementPanelItemInfoPanel::ClosePanel() {
    CloseButton::Close(transform.get());
}

void AchievementPanelItemInfoPanel::RushPanel() {
    if (index < 0 || index >= static_cast<int>(owner_.itemList.size()) || !Model::instance) return;
    const Model& model = *Model::instance;
    AchievementPanelItem& row = *owner_.itemList[static_cast<size_t>(index)];
    const int level = row.Ach_level();
    const int value = row.Ach_value();
    const int target = row.Ach_target();

    sprImg->sprite = eng::SpriteCatalog::GetAtlasSprite(model.otherSprite, ach.pic);
    nameText->text = model.GetLanguage(ach.name);
    nowInfoText->text = model.GetLanguage(ach.desc);

    // Worked out from the saved counter and not taken from row.schedule, which holds whole numbers
    // after an event: at 30 of 50 the bar needs 0.6, while schedule may be 0.
    float ratio = 0;
    if (ach.type == EventName::UpdateGold) {
        ratio = row.GoldRatio();
        sliderText->text = BigNum::Show(LocalData::GetBigNum("totalGold")) + "/" +
                           BigNum::Show({1, static_cast<float>(target)});
    } else if (ach.type == EventName::FinishLevel) {
        const int goal = row.GoalLevelId();
        ratio = goal == 0 ? 0.f : static_cast<float>(value) / static_cast<float>(goal);
        sliderText->text = eng::Format("{0}/{1}", value, goal);
    } else {
        ratio = target == 0 ? 0.f : static_cast<float>(value) / static_cast<float>(target);
        sliderText->text = eng::Format("{0}/{1}", value, target);
    }
    slider->SetValue(ratio);

    const int top = row.TopLevel();
    // Gold targets are shown through BigNum::Show, so they get their own text. For other types it
    // stays empty, and the branches below take that as the sign to use GoalText.
    const std::string goldTarget =
        ach.type == EventName::UpdateGold
            ? eng::Format(model.GetLanguage(ach.goal), BigNum::Show({1, static_cast<float>(target)}))
            : std::string();
    // The window is reused for all rows, so the grey left by a row at level 0 has to be taken off
    // before the next one is drawn.
    bgImg->material = nullptr;
    if (level == 0) {
        nowRewardInfoText->text = eng::Captions::Shown("无");
        nowInfoText->text = "???";
        nextTargetInfoText->text = goldTarget.empty() ? GoalText(ach, 0) : goldTarget;
        nextRewardInfoText->text = AchievementReward::AwardText(ach, 0);
        sprImg->sprite =
            eng::SpriteCatalog::GetAtlasSprite(model.otherSprite, AchievementPanelItem::kUnknownSprite);
        bgImg->material = View::instance ? View::instance->gray : nullptr;
        nameText->text = "???";
    } else if (level < top) {
        // Level n has its reward in entry n - 1: at level 1 of 3 the current bonus is entry 0,
        // while the next bonus and goal are entry 1.
        nowRewardInfoText->text = AchievementReward::AwardText(ach, level - 1);
        nextTargetInfoText->text = goldTarget.empty() ? GoalText(ach, level) : goldTarget;
        nextRewardInfoText->text = AchievementReward::AwardText(ach, level);
    } else {
        nowRewardInfoText->text = AchievementReward::AwardText(ach, top - 1);
        nextTargetInfoText->text = eng::Captions::Shown("已满级");
        nextRewardInfoText->text = eng::Captions::Shown("已满级");
    }
    sprImg->SetNativeSize();

    // A row without targets has a top of 0, so it gets the closing button even at level 0.
    if (level >= top) {
        btnStatus = 1;
        btnText->text = eng::Captions::Shown("关闭");
        btn->interactable = true;
    } else {
        btnText->text = eng::Captions::Shown("升级");
        // ratio is not capped for counted events, so 120 of 50 gives 2.4 and still passes as
        // claimable.
        btnStatus = ratio >= 1 ? 0 : -1;
        btn->interactable = btnStatus == 0;
    }
    // A button that cannot be pressed is drawn grey.
    if (auto* image = btn->node()->GetComponent<eng::Image>())
        image->material = btn->interactable || !View::instance ? nullptr : View::instance->gray;
    AchievementPanelItem::LayStars(starImgArr, level);
}

void AchievementPanelItemInfoPanel::OnBtn() {
    if (btnStatus == 1) return ClosePanel();
    if (btnStatus != 0 || index < 0 || index >= static_cast<int>(owner_.itemList.size())) return;
    AchievementPanelItem& row = *owner_.itemList[static_cast<size_t>(index)];
    // The level is read afresh from the store, not remembered from the last refresh. Claiming
    // level 1 here also takes the row out of the owner's watch, which handles level 0 only, so no
    // popup follows for it.
    const int level = row.Ach_level();
    if (level >= row.TopLevel()) return;
    // Raised before paying, so that a second tap inside the payment cannot claim the same level again.
    row.SetAch_level(level + 1);
    AchievementReward::Pay(ach, level + 1, AchievementReward::From::DetailWindow);
    // Refilled after the raise so that the button answers to the next target: with goals 10, 50
    // and 200 and a counter of 120, claiming level 2 leaves a ratio of 0.6 and the button goes
    // off.
    RushPanel();
    // Comes after SetAch_level, since the dot is decided from the schedule and level which that
    // call renewed.
    owner_.HideGamePanelAchRed();
}
