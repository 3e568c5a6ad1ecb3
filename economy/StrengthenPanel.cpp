/*
 * Sells the gold upgrades, one row at a time or several in one go. UpdateShow fills the rows from
 * the model's list, skipping those whose saved "invest_" flag is set, and each UpdateGold event
 * goes through UpdateStateHandler to switch the buttons. A buy-all fixes its rows and total in
 * OnBuyAll, walks them with BuyAllStep, where each row applies its own effect through
 * StrengthenPanelItem::OnClick, and takes the gold in a single charge at the end. StartUp must run
 * before the page is opened, since it creates the rows.
 */
#include "economy/StrengthenPanel.h"

#include <algorithm>

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "economy/StrengthenPanelItem.h"
#include "economy/TransmigrationPanel.h"
#include "engine/base/Log.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

// The items an upgrade reaches: its own, or every item when compId names none.
template <class F>
void ForTargets(int compId, F&& f) {
    // A compId outside the list, such as -1, widens the upgrade to the whole list instead of being
    // rejected, so a mistyped id in the data reaches every item.
    GamePanel* game = GamePanel::Main();
    if (!game) return;
    auto& list = game->profitList;
    if (compId >= 0 && static_cast<size_t>(compId) < list.size()) {
        f(*list[static_cast<size_t>(compId)]);
        return;
    }
    for (auto& item : list) f(*item);
}

}  // namespace

// The page starts with scrolling off until OpenPanel. The gold listener is added here, before
// StartUp has made any rows; an event in between finds an empty list and just leaves the buy-all
// button disabled.
StrengthenPanel::StrengthenPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("StrengthenPanel needs the root of its template (got none)");
    scrollRect = &eng::Bind<eng::ScrollRect>(r, "scrollView");
    scrollRect->SetEnabled(false);
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    const Model* model = Model::instance;
    eng::Bind<eng::Text>(r, "strengthenTipText").text = model ? model->GetLanguage(128) : "";
    btn = &eng::Bind<eng::Button>(r, "investBtn");
    btnText = &eng::Bind<eng::Text>(r, "investText");
    btnText->text = model ? model->GetLanguage(127) : "";
    btn->onClick.AddListener([this] { OnBuyAll(); }, r);
    EventCenter::AddListener<BigNum::Value>(EventName::UpdateGold, this,
                                            [this](BigNum::Value g) { UpdateStateHandler(g); });
}

StrengthenPanel::~StrengthenPanel() {
    // Delayed purchase steps hold a token and test it before they touch the page or a row, so the
    // token has to end before the rows are destroyed.
    alive_.End();
    EventCenter::RemoveAllOf(this);
}

void StrengthenPanel::StartUp() {
    eng::Node* content = eng::BindNode(root.get(), "scrollView/viewport");
    for (int i = 0; i < kRows; ++i)
        ItemArr.push_back(std::make_unique<StrengthenPanelItem>(
            eng::Templates::Instantiate(StrengthenPanelItem::kTemplate, content), *this));
    UpdateShow();
    // The listener hears later changes alone, so the gold already held is applied once by hand;
    // otherwise the buttons would stay disabled until the next change.
    if (GamePanel* game = GamePanel::Main()) UpdateStateHandler(game->Gold());
}

void StrengthenPanel::Shutdown() {
    EventCenter::RemoveListener<BigNum::Value>(EventName::UpdateGold, this);
}

void StrengthenPanel::OpenPanel() {
    root->SetActive(true);
    scrollRect->SetEnabled(true);
    // UpdateState starts a glow just when a button changes to enabled. Rows that were already
    // enabled when the page closed need theirs restarted here.
    for (auto& row : ItemArr)
        if (row->Shown() && row->btn->interactable) row->StartGlow();
    LayOutBuyAll();
}

void StrengthenPanel::ClosePanel() {
    scrollRect->SetEnabled(false);
    root->SetActive(false);
    for (auto& row : ItemArr)
        if (row->btn->interactable) row->StopGlow();
}

// Rows are packed without gaps: with upgrades 1, 2, 3 and 2 already bought, row 0 shows 1 and row
// 1 shows 3. Purchase flags must be saved before this runs, or the bought upgrade would be shown
// again.
void StrengthenPanel::UpdateShow() {
    const Model* model = Model::instance;
    size_t row = 0;
    if (model)
        for (const Invest& invest : model->investArr) {
            if (row >= ItemArr.size()) break;
            if (LocalData::GetBool("invest_" + std::to_string(invest.id))) continue;
            ItemArr[row]->go->SetActive(true);
            ItemArr[row]->Show(invest);
            ++row;
        }
    // Left-over rows lose their upgrade as well as their visibility, because UpdateState and
    // OnBuyAll test both.
    for (; row < ItemArr.size(); ++row) {
        ItemArr[row]->go->SetActive(false);
        ItemArr[row]->invest.reset();
    }
    btnCanTouch = true;
}

void StrengthenPanel::LayOutBuyAll() {
    const Model* model = Model::instance;
    int firstId = 0;
    if (!ItemArr.empty() && ItemArr[0]->invest)
        firstId = ItemArr[0]->invest->id;
    else if (model && !model->investArr.empty())
        firstId = model->investArr.back().id;  // none left: laid out as for the last row
    // With a first id of 19 the button is scaled to nothing and the list is 1325 high; from 20 on
    // the button shows and the list gives up 150 of that height.
    const bool show = firstId >= kBuyAllFromId;
    const eng::Vec3 scale = show ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
    btn->node()->localScale = scale;
    btnText->node()->localScale = scale;
    eng::Node* list = scrollRect->node();
    list->sizeDelta.y = show ? 1175.f : 1325.f;
    list->anchoredPosition = show ? eng::Vec2{0, -695} : eng::Vec2{0, -752};
}

void StrengthenPanel::UpdateStateHandler(const BigNum::Value& gold) {
    bool any = false;
    for (auto& row : ItemArr) {
        // The row has to settle its button first, as the next line reads the result to decide on
        // the buy-all button and the red dot.
        row->UpdateState(gold);
        any = any || (row->Shown() && row->btn->interactable);
    }
    btn->interactable = any;
    if (LocalData::GetInt("funcUnlock_" + std::to_string(kGiftTabFeature)) != 0)
        if (GamePanel* game = GamePanel::Main(); game && game->giftRed) game->giftRed->SetActive(any);
}

void StrengthenPanel::Apply(const Invest& invest) {
    switch (invest.type) {
        case 1:
            ForTargets(invest.compId, [&](ProfitItem& item) { item.AddIncome(invest.parm, 0); });
            break;
        case 2:
            // The parameter is the part taken off: 0.3 passes a factor of 0.7. Honour below adds
            // instead, so 0.3 there multiplies by 1.3.
            ForTargets(invest.compId, [&](ProfitItem& item) { item.OnSale(1 - invest.parm); });
            break;
        case 3:
            // While the transmigration panel exists, honour is changed through it; without one the
            // saved number is multiplied directly, so the upgrade is not lost.
            if (View::instance && View::instance->transmigrationPanel) {
                TransmigrationPanel& t = *View::instance->transmigrationPanel;
                t.SetHonor(BigNum::Multiply(t.Honor(), invest.parm + 1));
            } else {
                LocalData::SetBigNum("honor", BigNum::Multiply(LocalData::GetBigNum("honor", {0, 0}, {0, 0}),
                                                               invest.parm + 1));
            }
            break;
        default:
            eng::log::Error("StrengthenPanel: upgrade " + std::to_string(invest.id) + " has no type 1 to 3");
    }
}

void StrengthenPanel::RecordPurchase(const Invest& invest) {
    LocalData::AddInt("investmentCount", 1);
    // The highest id is kept, not the latest, so buying 7 after 12 leaves 12.
    LocalData::SetInt("investmentMaxId", std::max(LocalData::GetInt("investmentMaxId"), invest.id));
}

void StrengthenPanel::OnBuyAll() {
    if (!btnCanTouch) return;
    GamePanel* game = GamePanel::Main();
    if (!game) return;
    // The rows on show from the top, while their running total stays within the gold.
    std::vector<Invest> covered;
    // With 100 gold and prices 30, 50 and 40, the totals run 30, 80, 120: two rows are covered and
    // the price is 80. The scan stops at the first row that does not fit and does not look for a
    // cheaper one below it. The upgrades are copied, so the purchase does not depend on what the
    // rows show later.
    BigNum::Value total{0, 0};
    for (auto& row : ItemArr) {
        if (!row->Shown() || !row->invest) break;
        const BigNum::Value next = BigNum::Add(total, row->invest->amount);
        if (BigNum::CompareTo(next, game->Gold()) > 0) break;
        total = next;
        covered.push_back(*row->invest);
    }
    index = static_cast<int>(covered.size()) - 1;
    price = total;
    // Blocks a second buy-all and, through BuyAllRunning, taps on single rows until UpdateShow
    // sets it back.
    btnCanTouch = false;
    BuyAllStep(0, std::move(covered));
}

// Each call starts one row and schedules the next 0.15 s later; the call past the last row
// schedules the charge. For three rows the starts fall at 0, 0.15 and 0.3 s, the effects at 0.3,
// 0.45 and 0.6 s and the charge at 0.75 s, so the flags are saved by the time UpdateShow refills
// the page. With nothing covered the charge is 0.
void StrengthenPanel::BuyAllStep(int row, std::vector<Invest> covered) {
    auto alive = alive_.Token();
    if (row >= static_cast<int>(covered.size())) {
        // One charge for every covered row, 0.3 s after the last start.
        if (!Controller::instance) return;
        Controller::instance->StartCoroutine(Tool::instance().Timerdown(
            0.3f,
            [this, alive] {
                if (!alive) return;
                UpdateShow();
                if (GamePanel* game = GamePanel::Main()) {
                    // Never below 0, whatever was spent meanwhile.
                    const BigNum::Value& gold = game->Gold();
                    game->SetGold(BigNum::CompareTo(gold, price) >= 0 ? BigNum::Subtract(gold, price)
                                                                      : BigNum::Value{0, 0});
                }
            },
            root.get()));
        return;
    }
    StrengthenPanelItem& item = *ItemArr[static_cast<size_t>(row)];
    // Copied before the list is moved into the next step's callback below. The row itself can be
    // held by reference, since ItemArr owns the rows through pointers.
    const Invest bought = covered[static_cast<size_t>(row)];
    item.isInEffTime = true;
    item.Sweep(0.15f, {});
    Tool::instance().Delay(
        0.3f,
        [alive, &item, bought] {
            if (alive) item.OnClick(false, bought);
        },
        root.get());
    if (GamePanel* game = GamePanel::Main()) UpdateStateHandler(game->Gold());
    Tool::instance().Delay(
        0.15f,
        [this, alive, row, covered = std::move(covered)]() mutable {
            if (alive) BuyAllStep(row + 1, std::move(covered));
        },
        root.get());
}
