/*
 * Builds one AwakenPanelItem per awaken record in StartUp, passes every gold announcement on to
 * the rows, and redraws them from their saved levels whenever the page opens. The constructor only
 * hides the root and finds the scroll view, so there are no rows until StartUp has run with a
 * Model present.
 */
#include "economy/AwakenPanel.h"

#include "economy/AwakenPanelItem.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/Model.h"

AwakenPanel::AwakenPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("AwakenPanel needs the root of its template (got none)");
    r->SetActive(false);
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    scrollRect = &eng::Bind<eng::ScrollRect>(r, "scrollView");
}

AwakenPanel::~AwakenPanel() {
    EventCenter::RemoveAllOf(this);
}

void AwakenPanel::StartUp() {
    const Model* model = Model::instance;
    if (!model) return;
    eng::Node* content = eng::BindNode(root.get(), "scrollView/viewport");
    // Record ids must run from 0 without a gap, since at() throws on a missing key.
    for (int key = 0; key < static_cast<int>(model->awakeDic.size()); ++key)
        itemList.push_back(std::make_unique<AwakenPanelItem>(
            eng::Templates::Instantiate(AwakenPanelItem::kTemplate, content), model->awakeDic.at(key)));
    // A level is paid in gold, so the buttons follow the wallet.
    EventCenter::AddListener<BigNum::Value>(EventName::UpdateGold, this, [this](BigNum::Value gold) {
        for (auto& item : itemList) item->UpdateState(gold);
    });
}

void AwakenPanel::Shutdown() {
    EventCenter::RemoveListener<BigNum::Value>(EventName::UpdateGold, this);
}

void AwakenPanel::OpenPanel() {
    root->SetActive(true);
    scrollRect->SetEnabled(true);
    for (auto& item : itemList) item->RushItem();
}

void AwakenPanel::ClosePanel() {
    scrollRect->SetEnabled(false);
    root->SetActive(false);
}
