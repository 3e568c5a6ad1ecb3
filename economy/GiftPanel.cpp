#include "economy/GiftPanel.h"

#include "economy/GamePanel.h"
#include "economy/SubTab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

GiftPanel::GiftPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("GiftPanel needs the root of its template (got none)");
    const Model* model = Model::instance;
    eng::Bind<eng::Text>(r, "btns/strengthenBtn/Text").text = model ? model->GetLanguage(126) : "";
    eng::Bind<eng::Text>(r, "btns/targetBtn/Text").text = model ? model->GetLanguage(144) : "";
    // The strengthen and target pages are built here once they exist.
    // Behind the main screen's tab bar, which stays on top.
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    r->localScale = {0, 0, 0};
    stToggle = &eng::Bind<eng::Toggle>(r, "btns/strengthenBtn");
    tgToggle = &eng::Bind<eng::Toggle>(r, "btns/targetBtn");
    mask_stImg = eng::BindNode(r, "btns/strengthenBtn/maskImg");
    mask_tgImg = eng::BindNode(r, "btns/targetBtn/maskImg");
    SubTab::Wire(*stToggle, mask_stImg.get(), r);
    SubTab::Wire(*tgToggle, mask_tgImg.get(), r);
    eng::Bind<eng::Button>(r, "closeBtn")
        .onClick.AddListener(
            [] {
                // The main screen's gift toggle closes the tab; the page whose toggle is on closes with its
                // feature.
                if (View::instance && View::instance->gamePanel && View::instance->gamePanel->giftTg)
                    View::instance->gamePanel->giftTg->SetIsOn(false);
            },
            r);
}

GiftPanel::~GiftPanel() = default;

void GiftPanel::OpenPanel() {
    if (View::instance && root) View::instance->OpenPanel(root.get(), PanelAnim::OpenType::Type_4);
}

void GiftPanel::ClosePanel() {
    if (View::instance && root) View::instance->ClosePanel(root.get(), PanelAnim::CloseType::Type_4);
    if (View::instance && !LocalData::GetBool("guideReward")) View::instance->ShowGuideEndRewardPanel();
}

void GiftPanel::StartUp() {}
void GiftPanel::Shutdown() {}
