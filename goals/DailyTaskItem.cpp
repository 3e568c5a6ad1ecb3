/*
 * Keeps one task row in step with its saved slot. Progress, target and claimed flag are read from
 * LocalData at each query, so the save is the real state, and the status and widgets are derived
 * from it. RushItem works out the status, and ChangeItem calls it before drawing the bar and
 * button. Counted events arrive through AddMolecule followed by RushItem, while a press goes
 * through OnClaim, which pays, saves the flag and redraws.
 */
#include "goals/DailyTaskItem.h"

#include <limits>

#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/CurrencyAnim.h"
#include "goals/DailyTaskPanel.h"

DailyTaskItem::DailyTaskItem(eng::Node* root, int slot, const DailyTask& record, DailyTaskPanel& owner)
    : transform(root), index(slot), id(record.id), record_(record), owner_(owner) {
    if (!root) throw std::invalid_argument("DailyTaskItem needs the root of its template (got none)");
    // The keys must exist before ChangeItem runs below, because Molecule, Denominator and Rewarded
    // read through them.
    moleculeKey_ = MoleculeKey(slot);
    denominatorKey_ = DenominatorKey(slot);
    rewardKey_ = RewardKey(slot);
    eng::Bind<eng::Text>(root, "rewardText").text = eng::Captions::Shown("奖励:");
    btn = &eng::Bind<eng::Button>(root, "btn");
    btn->onClick.AddListener([this] { OnClaim(); }, root);
    finishImg = eng::BindNode(root, "finishImg");
    finishImg->SetActive(false);
    productSlider = &eng::Bind<eng::Slider>(root, "product");
    sprImage = &eng::Bind<eng::Image>(root, "sprImage");
    btnLightImg = eng::BindNode(root, "btnLightImg");
    infoText = &eng::Bind<eng::Text>(root, "infoText");
    rewardCountText = &eng::Bind<eng::Text>(root, "rewardCountText");
    ChangeItem();
    // Comes after ChangeItem, which may replace record_ with the table entry of the saved id; the
    // icon is chosen from that record.
    SetIcon();
}

DailyTaskItem::~DailyTaskItem() = default;

int DailyTaskItem::Molecule() const {
    return LocalData::GetInt(moleculeKey_, 0, LocalData::kCountLimit);
}

void DailyTaskItem::AddMolecule(int n) {
    // Progress is never capped, but it saturates rather than wrapping past the int range.
    const long long sum = static_cast<long long>(Molecule()) + n;
    LocalData::SetInt(moleculeKey_,
                      static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max())));
}

int DailyTaskItem::Denominator() const {
    return LocalData::GetInt(denominatorKey_, 0, LocalData::kCountLimit);
}

bool DailyTaskItem::Rewarded() const {
    return LocalData::GetBool(rewardKey_);
}

void DailyTaskItem::SetIcon() {
    const Model* model = Model::instance;
    if (!model) return;
    if (record_.type == EventName::ProfitLevelUp) {
        // Card art is drawn at 0.7 of its size; the other branch sets the scale back to 1 for task
        // pictures.
        sprImage->sprite =
            eng::SpriteCatalog::GetAtlasSprite(model->sprite, "card" + std::to_string(record_.compId));
        sprImage->node()->localScale = {0.7f, 0.7f, 1};
    } else {
        sprImage->sprite = eng::SpriteCatalog::GetAtlasSprite(model->otherSprite, record_.pic);
        sprImage->node()->localScale = {1, 1, 1};
    }
    sprImage->SetNativeSize();
}

// A button that cannot be pressed yet is drawn grey.
void DailyTaskItem::SetButtonLook(bool enabled) {
    if (auto* image = btn->node()->GetComponent<eng::Image>())
        image->material = enabled || !View::instance ? nullptr : View::instance->gray;
}

void DailyTaskItem::ChangeItem() {
    const Model* model = Model::instance;
    id = LocalData::GetInt(IdKey(index));
    if (model) {
        // An id the table lacks leaves the previous record and count in place.
        if (const auto it = model->dailyTaskDic.find(id); it != model->dailyTaskDic.end()) {
            record_ = it->second;
            count = record_.awardMoney;
        }
    }
    sprImage->SetNativeSize();
    const int target = Denominator();
    infoText->text = model ? eng::Format(model->GetLanguage(record_.desc), target) : "";
    rewardCountText->text = eng::Format("x{0}", count);
    // The switch below draws from status, so it has to be worked out afresh first.
    RushItem();
    switch (status) {
        case Claimed:
            productSlider->SetValue(1);
            finishImg->SetActive(true);
            btn->node()->SetActive(false);
            btnLightImg->SetActive(false);
            break;
        case Claimable:
            productSlider->SetValue(1);
            finishImg->SetActive(false);
            btn->node()->SetActive(true);
            btnLightImg->SetActive(true);
            btn->interactable = true;
            SetButtonLook(true);
            break;
        default:
            productSlider->SetValue(
                target == 0 ? 1.f : static_cast<float>(Molecule()) / static_cast<float>(target));
            finishImg->SetActive(false);
            btn->node()->SetActive(true);
            btnLightImg->SetActive(true);
            btn->interactable = false;
            SetButtonLook(false);
            break;
    }
}

// With a target of 5, progress 4 is InProgress and the row stays where it is; progress 5 is
// Claimable, or Claimed once the flag is saved. This only ever lights the red dot;
// DailyTaskPanel::HideGamePanelRed puts it out. The bar, texts and button are left alone until
// ChangeItem.
void DailyTaskItem::RushItem() {
    if (Molecule() < Denominator()) {
        status = InProgress;
        return;
    }
    if (Rewarded()) {
        status = Claimed;
        transform->SetAsLastSibling();
        return;
    }
    status = Claimable;
    transform->SetAsFirstSibling();
    if (View::instance && View::instance->gamePanel && View::instance->gamePanel->dailyTaskRed)
        View::instance->gamePanel->dailyTaskRed->SetActive(true);
}

void DailyTaskItem::OnClaim() {
    // Checked against the save rather than status, so a second press after the flag is stored pays
    // nothing.
    if (Molecule() < Denominator() || Rewarded()) return;
    status = Claimed;
    View* view = View::instance;
    if (view && view->gamePanel) view->gamePanel->SetDiamond(view->gamePanel->Diamond() + count);
    LocalData::SetBool(rewardKey_, true);
    transform->SetAsLastSibling();
    // Needs the claimed flag saved above: without it RushItem would find the row Claimable again
    // and light the red dot.
    ChangeItem();
    if (view && view->diamondAnim) view->diamondAnim->PlayCurrencyAnim(btn->node()->position());
    // Last, because the panel looks at the status of its rows, and this one must no longer be
    // Claimable.
    owner_.HideGamePanelRed();
}
