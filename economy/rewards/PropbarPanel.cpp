/*
 * Keeps the on-screen card slots in step with the model's list of owned cards, and runs the
 * countdown of the buffs those cards start. A slot's position in ItemList is also its index in
 * havePropList, so both lists have to shrink together. Select copies a slot's card into prop and
 * propIndex, ChangePanel draws from them, and Use applies the card, takes it from the model and
 * selects slot 0 again. Timed cards go to AddPropBuff, which feeds a one-second coroutine that
 * lasts until the longest buff has run out.
 */
#include "economy/rewards/PropbarPanel.h"

#include <algorithm>
#include <stdexcept>

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "economy/rewards/PropbarPanelItem.h"
#include "economy/rewards/PropbarUseShowPanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/Propbar.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"

namespace {

// The item of a single-target card, or null (logged) when the main screen has no such item.
ProfitItem* TargetItem(int target) {
    GamePanel* game = GamePanel::Main();
    // A card's target id doubles as the position in profitList, so it is range-checked before it
    // is used as an index. The castle's id has to be handled by the caller, since here it would be
    // taken for an ordinary position.
    if (!game || target < 0 || target >= static_cast<int>(game->profitList.size())) {
        eng::log::Error("PropbarPanel: a card names profit item " + std::to_string(target) +
                        ", which the main screen does not have");
        return nullptr;
    }
    return game->profitList[static_cast<size_t>(target)].get();
}

}  // namespace

PropbarPanel::PropbarPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("PropbarPanel needs the root of its template (got none)");
    // One place back among the siblings, held at 0 when the panel is already the first.
    r->SetSiblingIndex(std::max(0, r->GetSiblingIndex() - 1));
    r->localScale = {0, 0, 0};
    eng::Bind<eng::Text>(r, "Image/titleText").text = Model::Text(kTitleText);
    eng::Bind<eng::Text>(r, "btn/Text").text = Model::Text(kUseText);
    scrollRect = &eng::Bind<eng::ScrollRect>(r, "scrollView");
    btn = &eng::Bind<eng::Button>(r, "btn");
    cardRT = eng::BindNode(r, "card");
    cardBgImg = &eng::Bind<eng::Image>(r, "card/cardBgImg");
    sprImg = &eng::Bind<eng::Image>(r, "card/sprImg");
    typeImg = &eng::Bind<eng::Image>(r, "card/typeImg");
    redImg = &eng::Bind<eng::Image>(r, "card/redImg");
    infoText = &eng::Bind<eng::Text>(r, "card/infoText");
    redText = &eng::Bind<eng::Text>(r, "card/redImg/redText");
    nameText = &eng::Bind<eng::Text>(r, "nameText");
    buffText = &eng::Bind<eng::Text>(r, "buffText");
    timeText = &eng::Bind<eng::Text>(r, "timeText");
    // The result is not kept: the lookup makes a template without a viewport fail here rather than
    // later in AddItem.
    eng::BindNode(r, "scrollView/viewport");
    scrollRect->SetEnabled(false);
    eng::Bind<eng::Button>(r, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, r);
    btn->onClick.AddListener([this] { Use(); }, r);
}

PropbarPanel::~PropbarPanel() {
    // Ended first, so that a tick coroutine which is still resumed sees a dead token and finishes
    // without touching this object.
    alive_.End();
    Shutdown();
}

void PropbarPanel::StartUp() {
    AddItem(Model::instance ? static_cast<int>(Model::instance->havePropList.size()) : 0);
    if (GamePanel* game = GamePanel::Main(); game && game->propCountText)
        game->propCountText->text = std::to_string(GetPropTotalCount());
}

void PropbarPanel::Shutdown() {
    if (tickRunning_ && Controller::instance) Controller::instance->StopCoroutine(tick);
    tickRunning_ = false;
}

// ---- the inventory ----

void PropbarPanel::AddItem(int number) {
    eng::Node* list = eng::BindNode(root.get(), "scrollView/viewport");
    for (int k = 0; k < number; ++k) {
        eng::Node* slot = eng::Templates::Instantiate(PropbarPanelItem::kTemplate, list);
        // The slot passes itself back, so the lambda reads its current index at the time of the
        // tap. A number captured here would go stale once RemoveItem shifts the slots.
        ItemList.push_back(std::make_unique<PropbarPanelItem>(slot, [this](PropbarPanelItem& item) {
            Select(item.index);
            ChangePanel();
            item.Punch();
        }));
        // Each new slot is drawn at its own place in the list.
        ItemList.back()->RushItemValue(static_cast<int>(ItemList.size()) - 1);
    }
}

void PropbarPanel::RemoveItem(int index) {
    if (index < 0 || index >= static_cast<int>(ItemList.size())) {
        eng::log::Error("PropbarPanel::RemoveItem: no slot " + std::to_string(index));
        return;
    }
    ItemList.erase(ItemList.begin() + index);  // the slot destroys its object
    // The slots behind the removed one have moved down by one, so each has to take its new index
    // and entry.
    RushItems();
}

void PropbarPanel::RushItems() {
    for (size_t i = 0; i < ItemList.size(); ++i) ItemList[i]->RushItemValue(static_cast<int>(i));
}

void PropbarPanel::Select(int index) {
    if (index < 0 || index >= static_cast<int>(ItemList.size())) return;
    propIndex = index;
    // A copy, so the selected card stays usable after its slot is redrawn or erased. An index out
    // of range leaves the previous selection as it was.
    prop = ItemList[static_cast<size_t>(index)]->prop;
}

void PropbarPanel::OpenPanel() {
    const int owned = Model::instance ? static_cast<int>(Model::instance->havePropList.size()) : 0;
    const int slots = static_cast<int>(ItemList.size());
    // With 5 entries and 3 slots this adds 2. With fewer entries than slots the number is negative
    // and adds nothing; the redraw below then shows the surplus slots as empty.
    if (slots != owned) AddItem(owned - slots);
    RushItems();
    if (View::instance) View::instance->OpenPanel(root.get(), PanelAnim::OpenType::Type_1);
    scrollRect->SetEnabled(true);
    if (!ItemList.empty()) Select(0);
    ChangePanel();
}

void PropbarPanel::ClosePanel() {
    scrollRect->SetEnabled(false);
    CloseButton::Close(root.get());
}

void PropbarPanel::ChangePanel() {
    const Model* model = Model::instance;
    // The conditional yields a temporary string, which this reference keeps alive to the end of
    // the function.
    const std::string& atlas = model ? model->sprite : std::string();
    // Slot 0 stands for the whole inventory: if it has no card, the large card, its texts and the
    // use button are all scaled to zero.
    const bool shown = !ItemList.empty() && ItemList[0]->HasCard();
    const eng::Vec3 scale = shown ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
    cardRT->localScale = scale;
    nameText->node()->localScale = scale;
    buffText->node()->localScale = scale;
    timeText->node()->localScale = scale;
    btn->node()->localScale = scale;
    if (!shown) {
        cardBgImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, "卡框");
        return;
    }
    const int count = propIndex < static_cast<int>(model->havePropList.size())
                          ? model->havePropList[static_cast<size_t>(propIndex)][1]
                          : 0;
    redText->text = std::to_string(count);
    timeText->text = eng::Format(Model::Text(kValueText), prop.param);
    if (prop.character == kCastle) {
        nameText->text = Model::Text(kCastleName);
    } else {
        const auto profit = model->profitDic.find(prop.character);
        nameText->text = profit != model->profitDic.end() ? Model::Text(profit->second.name) : std::string();
    }
    // The count text sits under this image in the template, so scaling the image hides both for a
    // single card.
    redImg->node()->localScale = count > 1 ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
    cardBgImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, prop.quality == 1 ? "紫色卡框" : "卡框");
    typeImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, "propType_" + std::to_string(prop.type));
    sprImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, "card" + std::to_string(prop.character));
    // A type without an effect text gives 0, and both texts then keep what they showed before.
    if (const int effect = Propbar::EffectText(prop.type)) {
        buffText->text = Model::Text(effect);
        infoText->text = Model::Text(effect);
    }
}

// levelBefore is read before any level changes, because the used-card popup shows it. A castle
// card is accepted even when no item is open, whereas a single-target card needs its item above
// level 0.
bool PropbarPanel::ApplyLevels(const Propbar& p, int& levelBefore) {
    GamePanel* game = GamePanel::Main();
    if (!game) return false;
    if (p.character == kCastle) {
        levelBefore = game->GetAllProfitMinLevel();
        for (auto& item : game->profitList) {
            const int lv = item->CurLv();
            // Locked items stay at 0: a card worth 5 turns levels 0, 3 and 12 into 0, 8 and 17.
            // The sum is made in double and then saturated, so a high level cannot overflow int.
            if (lv > 0) item->SetCurLv(eng::SaturateToInt(static_cast<double>(lv) + p.param));
        }
        return true;
    }
    ProfitItem* item = TargetItem(p.character);
    if (!item || item->CurLv() == 0) return false;
    levelBefore = item->CurLv();
    item->SetCurLv(eng::SaturateToInt(static_cast<double>(levelBefore) + p.param));
    return true;
}

void PropbarPanel::Use() {
    Model* model = Model::instance;
    GamePanel* game = GamePanel::Main();
    if (!model || !game || propIndex < 0 || propIndex >= static_cast<int>(model->havePropList.size()) ||
        ItemList.empty())
        return;
    const Propbar p = prop;
    bool applied = false;
    int levelBefore = 0;
    if (p.type == 1) {
        applied = ApplyLevels(p, levelBefore);
    } else if (p.type == 2 || p.type == 3) {
        if (p.character == kCastle) {
            levelBefore = game->GetAllProfitMinLevel();
            applied = true;
        } else if (ProfitItem* item = TargetItem(p.character); item && item->CurLv() > 0) {
            levelBefore = item->CurLv();
            applied = true;
        }
        if (applied) AddPropBuff(p);
    }
    // Reached for a locked or missing target, and for a type other than 1 to 3. The card is not
    // taken from the model on this path.
    if (!applied) {
        View::instance->ShowPromptBanner(Model::Text(kLockedText), 0.2f);
    } else {
        if (View::instance->usePropShowPanel) View::instance->usePropShowPanel->OpenPanel(p, levelBefore);
        // The model is changed before the slot, since RemoveItem redraws the remaining slots from
        // havePropList. The slot goes only when no copy of the card is left.
        const int left = model->TCHavePropListRemove(propIndex);
        if (left > 0)
            redText->text = std::to_string(left);
        else
            RemoveItem(propIndex);
        EventCenter::Broadcast(p.quality == 1 ? EventName::UseLuxuryCard : EventName::UseCommonCard, 1);
    }
    if (!ItemList.empty()) Select(0);
    ChangePanel();
}

// ---- buffs ----

int PropbarPanel::GetPropTotalCount() {
    // Summed in 64 bits and saturated at the end, so many large counts cannot wrap around.
    int64_t sum = 0;
    if (Model::instance)
        for (const auto& entry : Model::instance->havePropList) sum += entry[1];
    totalCount = eng::SaturateToInt(static_cast<double>(sum));
    return totalCount;
}

void PropbarPanel::AddPropBuff(const Propbar& p) {
    // Target and type together identify a buff, so a castle buff and a single item's buff of the
    // same type run as separate entries. Extending one keeps the card id it started with: 20 s
    // left plus a 60 s card gives 80 s under the first id.
    auto same = std::find_if(propBuffDataList.begin(), propBuffDataList.end(),
                             [&p](const BuffEntry& e) { return e[1] == p.type && e[0] == p.character; });
    if (same != propBuffDataList.end())
        (*same)[2] = eng::SaturateToInt(static_cast<double>((*same)[2]) + p.param);
    else
        propBuffDataList.push_back({p.character, p.type, p.param, p.id});
    // time holds the longest remainder of all entries. Tick lowers it and each entry by 1
    // together, so it reaches 0 when the last buff does.
    for (const BuffEntry& e : propBuffDataList) time = std::max(time, e[2]);
    if (!tickRunning_) StartTick();
}

void PropbarPanel::StartTick() {
    if (!Controller::instance) {
        eng::log::Error("PropbarPanel: the buff tick needs the Controller");
        return;
    }
    // Set only once the Controller is known to exist; otherwise the flag stays false and the next
    // buff card tries again.
    tickRunning_ = true;
    auto alive = alive_.Token();
    bool armed = false;
    tick = Controller::instance->StartCoroutine([this, alive, armed]() mutable -> eng::Wait {
        if (!alive) return eng::Wait::Done();
        if (!armed) {  // the first second starts now
            armed = true;
            return eng::Wait::For(1);
        }
        Tick();
        if (time > 0) return eng::Wait::For(1);
        // Cleared so that the next AddPropBuff starts a new coroutine instead of relying on this
        // finished one.
        tickRunning_ = false;
        return eng::Wait::Done();
    });
}

void PropbarPanel::Tick() {
    time -= 1;
    GamePanel* game = GamePanel::Main();
    removeIndexList.clear();
    for (size_t i = 0; i < propBuffDataList.size(); ++i) {
        BuffEntry& e = propBuffDataList[i];
        // Lowered before the items are told, so a 60 s card is first reported with 59 s left and
        // finally with 0. That last report lets the item end the buff, which is why the entry is
        // removed only afterwards.
        e[2] -= 1;
        const int card = e[3], left = e[2];
        if (game) {
            if (e[0] == kCastle) {
                for (auto& item : game->profitList) item->UpdateBuffShow(card, left);
            } else if (ProfitItem* item = TargetItem(e[0])) {
                item->UpdateBuffShow(card, left);
            }
        }
        if (left < 1) removeIndexList.push_back(i);
    }
    // Erased from the back so that the positions still to come stay valid: for 0 and 2, entry 2
    // goes first and entry 0 has not moved.
    for (auto it = removeIndexList.rbegin(); it != removeIndexList.rend(); ++it)
        propBuffDataList.erase(propBuffDataList.begin() + static_cast<std::ptrdiff_t>(*it));
}
