/*
 * Tracks production targets, grants their boosts and draws the page that lists them. Targets come
 * in lists of number rows: one list for each item id and one, under kAllItems, that needs every
 * item at a level. A level-up event enters UpLvHandler, which finishes the rows now reached;
 * finishing applies the boost, saves the row's flag, raises the count and shows the toast. The
 * page side, UpdateTargetShow and RushProfitBtns, reads the same rows and flags, and needs the
 * tabs and slots that StartUp creates.
 */
#include "economy/TargetPanel.h"

#include <algorithm>

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "economy/TargetFinishWindow.h"
#include "economy/TargetPanelTargetItem.h"
#include "economy/TargetProfitItem.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

namespace {

const std::vector<std::vector<float>>& Rows(int listId) {
    // A missing model or list yields this shared empty list, so callers can keep a reference and
    // simply find no rows.
    static const std::vector<std::vector<float>> kNone;
    if (!Model::instance) return kNone;
    const auto it = Model::instance->targetDic.find(listId);
    return it != Model::instance->targetDic.end() ? it->second : kNone;
}

std::string RowKey(int listId, size_t index) {
    // Row 5 of list 2 is saved as "target_2_5". The key holds the row's position, not its level,
    // so inserting or reordering rows in the data would shift saved progress to other rows.
    return eng::Format("target_{0}_{1}", listId, index);
}

std::vector<std::unique_ptr<ProfitItem>>* Items() {
    if (!View::instance || !View::instance->gamePanel) return nullptr;
    return &View::instance->gamePanel->profitList;
}

ProfitItem* Item(int id) {
    auto* items = Items();
    // Ids reach this from data rows as well as from loops, so one outside the list gives null and
    // callers must test for it.
    if (!items || id < 0 || static_cast<size_t>(id) >= items->size()) return nullptr;
    return (*items)[static_cast<size_t>(id)].get();
}

void ShowToast(const std::vector<float>& row) {
    if (View::instance && View::instance->targetFinishWindow)
        View::instance->targetFinishWindow->ShowFinishTargetWindow(row);
}

// The first unfinished row of a list, or the list's length when every row is finished.
size_t FirstUnfinished(int listId) {
    const auto& rows = Rows(listId);
    for (size_t i = 0; i < rows.size(); ++i)
        if (!LocalData::GetBool(RowKey(listId, i))) return i;
    return rows.size();
}

const std::string& SpriteAtlas() {
    // The default is static because the function returns a reference, which has to outlive the
    // call.
    static const std::string kDefault = "Atlas/sprite";
    return Model::instance ? Model::instance->sprite : kDefault;
}

}  // namespace

TargetPanel::TargetPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("TargetPanel needs the root of its template (got none)");
    r->SetActive(false);
    r->SetSiblingIndex(r->GetSiblingIndex() - 1);
    const Model* model = Model::instance;
    eng::Bind<eng::Text>(r, "tipText").text = model ? model->GetLanguage(174) : "";
    allProfitImg = eng::BindNode(r, "allProfit");
    totalProfitImg = &eng::Bind<eng::Image>(r, "totalProfit/bg");
    totalText = &eng::Bind<eng::Text>(r, "totalText");
    allLevelText = &eng::Bind<eng::Text>(r, "totalProfit/allLevelText");
    levelText = &eng::Bind<eng::Text>(r, "allProfit/levelText");
    desText = &eng::Bind<eng::Text>(r, "allProfit/desText");
    gridLayoutGroup = &eng::Bind<eng::GridLayout>(r, "targetScrollView/viewport");
    scrollView = &eng::Bind<eng::Image>(r, "targetScrollView");
    eng::Bind<eng::Button>(r, "totalProfit")
        .onClick.AddListener(
            [this] {
                RushProfitBtns(kAllItems);
                UpdateTargetShow(kAllItems);
            },
            r);
}

TargetPanel::~TargetPanel() {
    EventCenter::RemoveAllOf(this);
}

void TargetPanel::StartUp() {
    eng::Node* tabs = eng::BindNode(root.get(), "profitScrollView/viewport");
    eng::Node* slots = eng::BindNode(root.get(), "targetScrollView/viewport");
    for (int i = 0; i < kAllItems; ++i) {
        profitItemList.push_back(std::make_unique<TargetProfitItem>(
            eng::Templates::Instantiate(TargetProfitItem::kTemplate, tabs), i, [this](int id) {
                RushProfitBtns(id);
                UpdateTargetShow(id);
            }));
        profitItemList.back()->SetYellow(false);
    }
    for (int i = 0; i < kSlots; ++i)
        targetItemList.push_back(std::make_unique<TargetPanelTargetItem>(
            eng::Templates::Instantiate(TargetPanelTargetItem::kTemplate, slots)));
    for (auto& tab : profitItemList) tab->UpdateShow();
    // Counts the item lists and, by the inclusive bound, the all-items list as well. It must come
    // before SetFinishTargets, which prints the total: 3 finished of 120 reads "3/120".
    totalTargets = 0;
    for (int k = 0; k <= kAllItems; ++k) totalTargets += static_cast<int>(Rows(k).size());
    // Both calls rely on the loops above: the first recolours the tabs and the second writes into
    // the slots.
    RushProfitBtns(kAllItems);
    UpdateTargetShow(kAllItems);
    SetFinishTargets(FinishTargets());
    // Level-ups are heard only from here on, when the total is known, because finishing a row
    // prints it again.
    EventCenter::AddListener<int, int>(EventName::UpLv, this,
                                       [this](int id, int level) { UpLvHandler(id, level); });
}

void TargetPanel::Shutdown() {
    EventCenter::RemoveListener<int, int>(EventName::UpLv, this);
}

void TargetPanel::OpenPanel() {
    root->SetActive(true);
    // The level-up handler does not redraw the tabs or slots itself, so opening brings them up to
    // date and always starts on item 0.
    for (auto& tab : profitItemList) tab->UpdateShow();
    RushProfitBtns(0);
    UpdateTargetShow(0);
    const int low =
        View::instance && View::instance->gamePanel ? View::instance->gamePanel->GetAllProfitMinLevel() : 0;
    allLevelText->text = eng::Format("Lv.{0}", low);
}

void TargetPanel::ClosePanel() {
    root->SetActive(false);
}

int TargetPanel::FinishTargets() {
    return LocalData::GetInt("finishTargets", 0, LocalData::kCountLimit);
}

void TargetPanel::SetFinishTargets(int value) {
    // The count is stored beside the row flags and not worked out from them. Code that finishes a
    // row therefore has to set the flag and raise the count together.
    LocalData::SetInt("finishTargets", value);
    if (totalText) totalText->text = eng::Format("{0}/{1}", value, totalTargets);
}

void TargetPanel::Target(int profitId, int& targetLv, int& lastTargetLv, int& targetIndex) {
    // For rows at levels 25, 50 and 100 with the first one finished, the results are 50, 25 and
    // index 1. A missing or fully finished list leaves all three at 0; AllFinished tells those two
    // cases apart.
    targetLv = lastTargetLv = targetIndex = 0;
    const auto& rows = Rows(profitId);
    const size_t f = FirstUnfinished(profitId);
    if (f >= rows.size()) return;
    targetIndex = static_cast<int>(f);
    // Converting a float beyond the int range directly is undefined in C++, hence the saturating
    // conversion of values from the data.
    targetLv = eng::SaturateToInt(rows[f].empty() ? 0.0 : static_cast<double>(rows[f][0]));
    lastTargetLv = f == 0 || rows[f - 1].empty() ? 0 : eng::SaturateToInt(rows[f - 1][0]);
}

bool TargetPanel::AllFinished(int listId) {
    const auto& rows = Rows(listId);
    // An empty list does not count as finished, although FirstUnfinished returns its length in
    // that case too.
    return !rows.empty() && FirstUnfinished(listId) >= rows.size();
}

// ---- finishing rows ----

void TargetPanel::UpLvHandler(int id, int level) {
    // One event may finish several rows: with rows at 25, 50 and 100, a jump from level 20 to 60
    // finishes the first two in order.
    const auto& rows = Rows(id);
    if (id >= 0 && id < kAllItems) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (LocalData::GetBool(RowKey(id, i))) continue;
            // Stopping here relies on the levels rising down the list; a lower level after a
            // higher one would be passed over until the higher one is reached.
            if (rows[i][0] > static_cast<float>(level)) break;
            FinishItemRow(id, i, rows[i]);
        }
    }
    // The all-items rows, each once every item stands at its level.
    auto* items = Items();
    if (!items) return;
    const auto& all = Rows(kAllItems);
    for (size_t i = 0; i < all.size(); ++i) {
        if (LocalData::GetBool(RowKey(kAllItems, i))) continue;
        // One item below the level ends the whole search, since later rows are taken to ask for
        // more. With items at 30, 30 and 24, a row for 25 stays open.
        for (const auto& item : *items)
            if (static_cast<float>(item->CurLv()) < all[i][0]) return;
        FinishAllItemsRow(i, all[i]);
    }
}

void TargetPanel::FinishItemRow(int id, size_t index, const std::vector<float>& row) {
    // The item boosted is named by column 1 and may differ from the item whose level was reached.
    // If it does not exist, the row is left without its flag and is tried again at the next
    // level-up.
    ProfitItem* boosted = Item(eng::SaturateToInt(row[1]));
    if (!boosted) {
        eng::log::Error(
            eng::Format("TargetPanel: row {0} of item {1} names no profit item ({2})", index, id, row[1]));
        return;
    }
    if (row[2] == 1) {
        boosted->AddIncome(row[3], row[6]);
    } else {
        // The stored speed factor is multiplied, so 2 and a row of 3 give 6, while Accel receives
        // just the new factor.
        boosted->SetExtraProduceAccel(boosted->ExtraProduceAccel() * row[3]);
        boosted->Accel(row[3]);
    }
    // Saved before the levelled item is told, so that a lookup through Target from there already
    // finds the next row.
    LocalData::SetBool(RowKey(id, index), true);
    SetFinishTargets(FinishTargets() + 1);
    if (ProfitItem* levelled = Item(id)) {
        levelled->UpdateTargetLv();
        levelled->TargetAnim();
    }
    ShowToast(row);
    EventCenter::Broadcast(EventName::FinishTarget, 1);
}

void TargetPanel::FinishAllItemsRow(size_t index, const std::vector<float>& row) {
    if (auto* items = Items()) {
        for (auto& item : *items) {
            if (row[2] == 1) {
                // The second argument comes from column 4 here but from column 6 in an item row,
                // because the two kinds of row are laid out differently.
                item->AddIncome(row[3], row[4]);
            } else {
                item->SetExtraProduceAccel(item->ExtraProduceAccel() * row[3]);
                item->Accel(row[3]);
            }
        }
    }
    LocalData::SetBool(RowKey(kAllItems, index), true);
    SetFinishTargets(FinishTargets() + 1);
    ShowToast(row);
    if (View::instance && View::instance->gamePanel) View::instance->gamePanel->TargetEffectAnim();
    EventCenter::Broadcast(EventName::FinishTarget, 1);
}

// ---- the page ----

void TargetPanel::UpdateTargetShow(int id) {
    shownId = id;
    const auto& rows = Rows(id);
    const size_t first = FirstUnfinished(id);
    // The last finished row before the first unfinished one; with every row finished the page shows row 1.
    int k = static_cast<int>(first) - 1;
    size_t f = first;
    // With nothing finished, first is 0 and k is -1; with three finished, k is 2 and f is 3. When
    // all are finished, first is past the end, so both are set to fixed rows.
    if (first >= rows.size()) {
        k = 0;
        f = 1;
    }
    const Model* model = Model::instance;
    if (id == kAllItems) {
        allProfitImg->localScale = {1, 1, 1};
        gridLayoutGroup->cellSize = {487, 150};
        gridLayoutGroup->spacing = {10, 10};
        scrollView->node()->anchoredPosition = {0, -370};
        scrollView->node()->sizeDelta = {983, 930};
        // In a list with fewer than two rows f may lie past the end, so it is checked before the
        // row is read.
        if (f < rows.size()) {
            const auto& row = rows[f];
            for (int s = 0; s < kSlots; ++s) {
                TargetPanelTargetItem& slot = *targetItemList[static_cast<size_t>(s)];
                slot.root->SetActive(true);
                // In this view each slot stands for an item, not for a row: they are all compared
                // with the level of the one row shown. An item that does not exist counts as level
                // 0.
                ProfitItem* item = Item(s);
                const int lv = item ? item->CurLv() : 0;
                slot.countText->text = eng::Format("Lv.{0}", lv);
                slot.docText->text = eng::Format("Lv.{0}", lv);
                slot.SetIcon(s);
                slot.SetReached(static_cast<float>(lv) >= row[0]);
            }
            if (model) {
                levelText->text = eng::Format(model->GetLanguage(175), row[0]);
                desText->text = eng::Format(model->GetLanguage(67), row[3]);
            }
        }
        return;
    }
    allProfitImg->localScale = {0, 0, 0};
    gridLayoutGroup->cellSize = {487, 175};
    gridLayoutGroup->spacing = {10, 20};
    scrollView->node()->anchoredPosition = {0, -220};
    scrollView->node()->sizeDelta = {983, 970};
    // k is -1 while no row is finished, and converting that to size_t would give a huge index, so
    // it is raised to 0 first.
    const size_t from = static_cast<size_t>(std::max(k, 0));
    const size_t page = from / 10 * 10;
    ProfitItem* item = Item(id);
    const int lv = item ? item->CurLv() : 0;
    for (size_t s = 0; s < static_cast<size_t>(kSlots); ++s) {
        TargetPanelTargetItem& slot = *targetItemList[s];
        if (from + s >= rows.size()) {
            slot.root->SetActive(false);
            continue;
        }
        const auto& row = rows[page + s];
        slot.root->SetActive(true);
        slot.countText->text = eng::Format("Lv.{0}", row[0]);
        slot.docText->text = eng::Format(
            "{0}x{1}", row[2] == 1 ? eng::Captions::Shown("产出收益") : eng::Captions::Shown("产出速度"),
            row[3]);
        slot.SetIcon(eng::SaturateToInt(row[1]));
        // The mark follows the item's current level and not the saved flag that FirstUnfinished
        // reads.
        slot.SetReached(static_cast<float>(lv) >= row[0]);
    }
}

void TargetPanel::RushProfitBtns(int id) {
    // Clearing the old highlight first keeps a single tab marked. For kAllItems the id is one past
    // the last tab, so no tab is marked and the total button changes its background instead.
    for (auto& tab : profitItemList)
        if (tab->isYellow) tab->SetYellow(false);
    const std::string bg = id == kAllItems ? "黄色有投影" : "红底";
    totalProfitImg->sprite = eng::SpriteCatalog::GetAtlasSprite(SpriteAtlas(), bg);
    if (id >= 0 && static_cast<size_t>(id) < profitItemList.size())
        profitItemList[static_cast<size_t>(id)]->SetYellow(true);
}
