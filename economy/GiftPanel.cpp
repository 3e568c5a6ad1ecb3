/*
 * Builds the strengthen and target pages and lets a pair of toggles decide which one is open.
 * Flipping a toggle opens or closes its page at once, while opening the whole container reads the
 * toggles to pick the page. Closing the container shuts both pages whatever the toggles say and
 * does not itself change them, so their state picks the page again next time. Both pages are
 * created in the constructor, so the other methods call them without a null test.
 */
#include "economy/GiftPanel.h"

#include "economy/GamePanel.h"
#include "economy/StrengthenPanel.h"
#include "economy/SubTab.h"
#include "economy/TargetPanel.h"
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
    strengthenPanel =
        std::make_unique<StrengthenPanel>(eng::Templates::Instantiate(StrengthenPanel::kTemplate, r));
    targetPanel = std::make_unique<TargetPanel>(eng::Templates::Instantiate(TargetPanel::kTemplate, r));
    // Behind the main screen's tab bar, which stays on top.
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    // Zero scale keeps the tab out of sight until it is opened.
    r->localScale = {0, 0, 0};
    stToggle = &eng::Bind<eng::Toggle>(r, "btns/strengthenBtn");
    tgToggle = &eng::Bind<eng::Toggle>(r, "btns/targetBtn");
    mask_stImg = eng::BindNode(r, "btns/strengthenBtn/maskImg");
    mask_tgImg = eng::BindNode(r, "btns/targetBtn/maskImg");
    SubTab::Wire(*stToggle, mask_stImg.get(), r);
    SubTab::Wire(*tgToggle, mask_tgImg.get(), r);
    stToggle->onValueChanged.AddListener(
        [this](bool on) {
            if (on)
                strengthenPanel->OpenPanel();
            else
                strengthenPanel->ClosePanel();
        },
        r);
    tgToggle->onValueChanged.AddListener(
        [this](bool on) {
            if (on)
                targetPanel->OpenPanel();
            else
                targetPanel->ClosePanel();
        },
        r);
    eng::Bind<eng::Button>(r, "closeBtn")
        .onClick.AddListener(
            [this] {
                // The main screen's gift toggle closes the tab; then the page whose toggle is on closes
                // again.
                if (View::instance && View::instance->gamePanel && View::instance->gamePanel->giftTg)
                    View::instance->gamePanel->giftTg->SetIsOn(false);
                if (stToggle->isOn()) strengthenPanel->ClosePanel();
                if (tgToggle->isOn()) targetPanel->ClosePanel();
            },
            r);
}

// Defined here, where both page classes are complete: the header only forward-declares them, and
// destroying a unique_ptr needs the full type.
GiftPanel::~GiftPanel() = default;

void GiftPanel::OpenPanel() {
    if (View::instance && root) View::instance->OpenPanel(root.get(), PanelAnim::OpenType::Type_4);
    // With only stToggle on, for example, the strengthen page opens and the target page is left as
    // it is.
    if (stToggle->isOn()) strengthenPanel->OpenPanel();
    if (tgToggle->isOn()) targetPanel->OpenPanel();
}

void GiftPanel::ClosePanel() {
    strengthenPanel->ClosePanel();
    targetPanel->ClosePanel();
    if (View::instance && root) View::instance->ClosePanel(root.get(), PanelAnim::CloseType::Type_4);
    // Tested on every close; nothing here sets guideReward, so the reward panel is requested again
    // each time until that flag is stored as true.
    if (View::instance && !LocalData::GetBool("guideReward")) View::instance->ShowGuideEndRewardPanel();
}

void GiftPanel::StartUp() {
    strengthenPanel->StartUp();
    targetPanel->StartUp();
}

void GiftPanel::Shutdown() {
    strengthenPanel->Shutdown();
    targetPanel->Shutdown();
}
