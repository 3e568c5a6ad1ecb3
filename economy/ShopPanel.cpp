/*
 * Hosts three pages behind a small tab bar and passes them the shop's start-up, open and close
 * steps. Changing a toggle opens or closes its page. Opening or closing the whole shop acts on the
 * toggle that is already on and leaves it on, so the shop comes back to the page last used. Two
 * pages are built and owned here, while the chest page is reached through the callbacks in
 * treasureChestPage.
 */
#include "economy/ShopPanel.h"

#include "economy/AwakenPanel.h"
#include "economy/GamePanel.h"
#include "economy/PromotionPanel.h"
#include "economy/SubTab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

ShopPanel::ShopPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("ShopPanel needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    // Behind the main screen's tab bar, which stays on top.
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    const Model* model = Model::instance;
    eng::Bind<eng::Text>(r, "btns/promotionBtn/Text").text = model ? model->GetLanguage(150) : "";
    eng::Bind<eng::Text>(r, "btns/treasureChestBtn/Text").text = model ? model->GetLanguage(145) : "";
    eng::Bind<eng::Button>(r, "closeBtn")
        .onClick.AddListener(
            [this] {
                // The main screen's shop toggle closes the shop; then the page whose toggle is on closes
                // again.
                if (View::instance && View::instance->gamePanel && View::instance->gamePanel->shopTg)
                    View::instance->gamePanel->shopTg->SetIsOn(false);
                // The page toggles stay on, so no change event closes the page; it is done by
                // hand. The shop toggle may already have led to ClosePages, so a page's close step
                // must bear being run twice.
                ClosePages();
            },
            r);
    promotionPanel =
        std::make_unique<PromotionPanel>(eng::Templates::Instantiate(PromotionPanel::kTemplate, r));
    // The chest page is built on this root by the game's composition (treasureChestPage).
    awakePanel = std::make_unique<AwakenPanel>(eng::Templates::Instantiate(AwakenPanel::kTemplate, r));
    treasureChestTg = &eng::Bind<eng::Toggle>(r, "btns/treasureChestBtn");
    promotionTg = &eng::Bind<eng::Toggle>(r, "btns/promotionBtn");
    awakeTg = &eng::Bind<eng::Toggle>(r, "btns/awakeBtn");
    treasureChestMaskImg = eng::BindNode(r, "btns/treasureChestBtn/maskImg");
    promotionMaskImg = eng::BindNode(r, "btns/promotionBtn/maskImg");
    awakeMaskImg = eng::BindNode(r, "btns/awakeBtn/maskImg");
    SubTab::Wire(*treasureChestTg, treasureChestMaskImg.get(), r);
    // The slot is read when the toggle changes, not now, so steps filled in after construction
    // still take effect.
    treasureChestTg->onValueChanged.AddListener(
        [this](bool on) { RunPageStep(on ? treasureChestPage.open : treasureChestPage.close); }, r);
    SubTab::Wire(*promotionTg, promotionMaskImg.get(), r);
    SubTab::Wire(*awakeTg, awakeMaskImg.get(), r);
    promotionTg->onValueChanged.AddListener(
        [this](bool on) {
            if (on)
                promotionPanel->OpenPanel();
            else
                promotionPanel->ClosePanel();
        },
        r);
    awakeTg->onValueChanged.AddListener(
        [this](bool on) {
            if (on)
                awakePanel->OpenPanel();
            else
                awakePanel->ClosePanel();
        },
        r);
}

// Defined here because the header only forward-declares the two pages, and unique_ptr needs their
// full types to delete them.
ShopPanel::~ShopPanel() = default;

void ShopPanel::OpenPanel() {
    if (View::instance && root) View::instance->OpenPanel(root.get(), PanelAnim::OpenType::Type_4);
    const bool anyOn = (treasureChestTg && treasureChestTg->isOn()) || (promotionTg && promotionTg->isOn()) ||
                       (awakeTg && awakeTg->isOn());
    // isOn() is read again below, so turning the chests on here also selects them there.
    if (!anyOn && treasureChestTg) treasureChestTg->SetIsOn(true);
    // The page whose toggle is on: awaken, else promotion, else the chests.
    if (awakeTg->isOn())
        awakePanel->OpenPanel();
    else if (promotionTg->isOn())
        promotionPanel->OpenPanel();
    else if (treasureChestTg->isOn())
        RunPageStep(treasureChestPage.open);
}

// Leaves the toggles untouched; OpenPanel relies on them to find the page to show again.
void ShopPanel::ClosePages() {
    if (awakeTg->isOn()) awakePanel->ClosePanel();
    if (promotionTg->isOn()) promotionPanel->ClosePanel();
    if (treasureChestTg->isOn()) RunPageStep(treasureChestPage.close);
}

void ShopPanel::ClosePanel() {
    if (View::instance && root) View::instance->ClosePanel(root.get(), PanelAnim::CloseType::Type_4);
    ClosePages();
}

// Promotion, chest, awaken.
void ShopPanel::StartUp() {
    promotionPanel->StartUp();
    // The slot must be filled before this runs, or the chest page misses its start-up.
    RunPageStep(treasureChestPage.startUp);
    awakePanel->StartUp();
}

// Calling an empty std::function throws, so an unfilled step is skipped.
void ShopPanel::RunPageStep(const std::function<void()>& step) {
    if (step) step();
}

// PageSlot has no shutdown step, so the chest page takes no part here.
void ShopPanel::Shutdown() {
    promotionPanel->Shutdown();
    awakePanel->Shutdown();
}
