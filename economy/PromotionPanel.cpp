/*
 * Runs a diamond shop panel that is hidden by zero scale rather than destroyed. The constructor
 * binds the template's parts and leaves it closed, StartUp adds one row per shop entry, and
 * OpenPanel and ClosePanel switch scale, scrolling and the rows' pulsing lights together. The buff
 * total lives in LocalData, not in a field.
 */
#include "economy/PromotionPanel.h"

#include "economy/GamePanel.h"
#include "economy/PromotionPanelItem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

PromotionPanel::PromotionPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("PromotionPanel needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    countText = &eng::Bind<eng::Text>(r, "countText");
    tipText = &eng::Bind<eng::Text>(r, "tipText");
    buffCountText = &eng::Bind<eng::Text>(r, "buffCountText");
    scrollRect = &eng::Bind<eng::ScrollRect>(r, "scrollView");
    tipText->text = Model::instance ? Model::instance->GetLanguage(151) : "";
    buffCountText->text = BigNum::Show(TotalBuffCount());
    scrollRect->SetEnabled(false);
}

PromotionPanel::~PromotionPanel() {
    for (auto& g : glows_) g.Kill();
}

void PromotionPanel::StartUp() {
    const Model* model = Model::instance;
    if (!model) return;
    eng::Node* content = eng::BindNode(root.get(), "scrollView/viewport");
    // Keys must run from 0 without gaps: three entries need 0, 1 and 2. Rows are appended, so a
    // second call would duplicate them.
    for (int key = 0; key < static_cast<int>(model->diamonShopDic.size()); ++key)
        itemList.push_back(std::make_unique<PromotionPanelItem>(
            eng::Templates::Instantiate(PromotionPanelItem::kTemplate, content), model->diamonShopDic.at(key),
            *this));
}

void PromotionPanel::OpenPanel() {
    for (auto& g : glows_) g.Kill();
    glows_.clear();
    for (auto& item : itemList) {
        // A killed fade leaves its alpha where it stopped, so start again from full.
        item->btnLightImg->color = eng::Color::White();
        glows_.push_back(eng::tw::DOFade(item->btnLightImg.get(), 0.f, 0.7f)
                             .SetEase(eng::Ease::Linear)
                             .SetLoops(-1, eng::LoopType::Yoyo)
                             .SetLink(root.get()));
    }
    root->localScale = {1, 1, 1};
    scrollRect->SetEnabled(true);
    ShowDiamonds();
}

void PromotionPanel::ClosePanel() {
    // The fades loop endlessly and closing only hides the root, so their link to it does not end
    // them.
    for (auto& g : glows_) g.Kill();
    glows_.clear();
    scrollRect->SetEnabled(false);
    root->localScale = {0, 0, 0};
}

BigNum::Value PromotionPanel::TotalBuffCount() {
    // The first read also saves the starting value 1.
    if (!LocalData::HasBigNum("promotionBuffCount")) LocalData::SetBigNum("promotionBuffCount", {1, 0});
    return LocalData::GetBigNum("promotionBuffCount", {1, 0}, {1, 0});
}

void PromotionPanel::SetTotalBuffCount(const BigNum::Value& value) {
    LocalData::SetBigNum("promotionBuffCount", value);
    buffCountText->text = BigNum::Show(value);
}

void PromotionPanel::ShowDiamonds() {
    // Without a view or game panel the previous text stays.
    if (View::instance && View::instance->gamePanel)
        countText->text = std::to_string(View::instance->gamePanel->Diamond());
}
