/*
 * Polls the unlock table and announces newly opened features one at a time. Update looks for the
 * first row not yet saved whose condition holds, FuncUnlock saves it and opens the card, and the
 * tap on the card sends the icon flying to the feature's button, where Land lifts the lock and
 * starts the guide. isShow keeps the poll idle from the opening of the card to the landing, and
 * funcId carries the feature between those steps. The saved "funcUnlock_N" values are the lasting
 * record; once all are set, the end of an announcement destroys the panel.
 */
#include "tutorial/FuncUnlockPanel.h"

#include "battles/LevelPanel.h"
#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/TextParse.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"
#include "tutorial/MainTaskState.h"
#include "tutorial/RootOwner.h"

namespace {

// Id 3 gives "funcUnlock_3"; any value but 0 means already announced. Changing the text would make
// existing saves announce their features again.
std::string UnlockKey(int id) {
    return "funcUnlock_" + std::to_string(id);
}

// The number of rows: the poll reads ids 0 .. N-1.
int RowCount() {
    // Ids have to run from 0 without a gap, as the size stands for the range: rows 0, 1, 2 and 4
    // give 4, so the poll fails on the absent id 3 and does not reach 4.
    return Model::instance ? static_cast<int>(Model::instance->funcUnlockDic.size()) : 0;
}

// Takes the level from the level panel while there is one, otherwise the figure the Model gives.
int LevelsCleared() {
    return View::instance && View::instance->levelPanel ? View::instance->levelPanel->LevelID()
                                                        : Model::ClearedLevels();
}

}  // namespace

// Each row holds the id, the button under the game panel's root where the icon lands, the sprite
// shown and the guide value saved on landing. The table is static, so the pointer stays valid. An
// id without a row gives null, which the callers have to check.
const FuncUnlockPanel::Landing* FuncUnlockPanel::LandingOf(int id) {
    static const Landing kLandings[] = {
        {0, "gamePanelBtns/transmigrationBtn", "bottom/transmigration/iconSelected", 401},
        {3, "gamePanelBtns/shopBtn", "bottom/shop/iconSelected", 601},
        {4, "gamePanelBtns/lotteryBtn", "top/lotteryBtn", 501},
    };
    for (const Landing& l : kLandings)
        if (l.id == id) return &l;
    return nullptr;
}

// The component on the root owns the panel, so the two share one lifetime. The Update call starts
// the chain of polls, and may already open a card before Create returns.
FuncUnlockPanel* FuncUnlockPanel::Create(eng::Node* viewRoot) {
    eng::Node* root = eng::Templates::Instantiate(kTemplate, viewRoot);
    auto* owner = root->AddComponent<RootOwner<FuncUnlockPanel>>();
    owner->panel = std::make_unique<FuncUnlockPanel>(root);
    FuncUnlockPanel* panel = owner->panel.get();
    panel->Update();
    return panel;
}

FuncUnlockPanel::FuncUnlockPanel(eng::Node* root) : transform(root) {
    if (!root) throw std::invalid_argument("FuncUnlockPanel needs the root of its template (got none)");
    // Hidden by scale, with the node left active; OnConfirm hides the card in the same way.
    root->localScale = {0, 0, 0};
    eng::Bind<eng::Text>(root, "title").text = eng::Captions::Shown("恭喜");
    eng::Bind<eng::Text>(root, "confirmBtn/confirmText").text = eng::Captions::Shown("跳转");
    desText = &eng::Bind<eng::Text>(root, "desText");
    icon = &eng::Bind<eng::Image>(root, "icon");
    // The flying icon lives under the View root with a canvas of its own, so that it flies above the panels.
    eng::Node* parent = View::instance ? View::instance->transform.get() : root->parent();
    // Being outside the panel's root, this node does not go when the root is destroyed; the
    // destructor has to remove it.
    eng::Node* fly = parent->CreateChild("moveIcon");
    eng::Canvas* canvas = fly->AddComponent<eng::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 1;
    eng::Image* flyImage = fly->AddComponent<eng::Image>();
    // Taps pass through the icon to whatever lies below it.
    flyImage->raycastTarget = false;
    fly->localScale = {0, 0, 0};
    fly->SetPosition({0, 0, 0});
    moveIcon = flyImage;
    eng::Bind<eng::Button>(root, "confirmBtn").onClick.AddListener([this] { OnConfirm(); }, root);
}

// The flight's step holds a plain this, so it is stopped before the panel goes. The icon may
// already be gone with the View root, hence the check.
FuncUnlockPanel::~FuncUnlockPanel() {
    if (Controller::instance && moveHandle) Controller::instance->StopCoroutine(moveHandle);
    // The flying icon is this panel's: it goes with it (and its tweens with it).
    if (eng::Image* fly = moveIcon.get()) eng::Destroy(fly->node());
}

// ---- the poll ----

void FuncUnlockPanel::Arm() {
    // Starts a single wait whose callback is Update, which arms the next one; the poll is a chain
    // of such waits tied to the root.
    if (!Controller::instance || !transform) return;
    Controller::instance->StartCoroutine(Tool::instance().Timerdown(
        kPollSeconds, [this] { Update(); }, transform.get()));
}

void FuncUnlockPanel::Update() {
    // Armed first: a poll that fails still leaves the next one.
    Arm();
    // One announcement at a time, and none over another open panel. Nothing is lost by waiting,
    // since the conditions are read afresh at the next poll.
    if (isShow) return;
    if (View::instance && View::instance->AnyPanelOpen()) return;
    const Model* model = Model::instance;
    if (!model) return;
    const int n = RowCount();
    for (int k = 0; k < n; ++k) {
        // Features 1 and 2 are never unlocked here: the poll goes on past them, so a row of theirs that holds
        // cannot hold the shop and the wheel back for good.
        if (k == 1 || k == 2) continue;
        if (LocalData::GetInt(UnlockKey(k)) != 0) continue;
        const auto row = model->funcUnlockDic.find(k);
        if (row == model->funcUnlockDic.end()) {
            eng::log::Error("FuncUnlockPanel: Data/unlock has no row " + std::to_string(k));
            return;
        }
        // parsed tells a condition that is not met yet, where the loop goes on, from one that
        // cannot be read, which ends this pass before the later rows.
        bool parsed = true;
        const bool holds = ConditionHolds(row->second, parsed);
        if (!parsed) return;
        // The lowest id wins and the pass stops. If rows 0 and 3 both hold, 0 is announced now and
        // 3 by a poll after that card has closed.
        if (holds) {
            FuncUnlock(k);
            return;
        }
    }
}

// The comparisons are strict: a condition of "5" on cleared levels holds from 6 on. A text that
// cannot be parsed clears parsed, logs an error and counts as not met.
bool FuncUnlockPanel::ConditionHolds(const ::FuncUnlock& row, bool& parsed) {
    parsed = true;
    auto threshold = [&]() -> std::optional<int> {
        const auto v = TextParse::ParseInt(row.condition);
        if (!v) {
            parsed = false;
            eng::log::Error("FuncUnlockPanel: the condition \"" + row.condition + "\" of Data/unlock row " +
                            std::to_string(row.id) + " is not a whole number");
        }
        return v;
    };
    switch (row.type) {
        case 1: {
            const auto c = threshold();
            // The type also waits until the main task panel is closed, as type 4 does.
            return c && LocalData::GetInt("mainTaskIndex") > *c && MainTaskState::PanelClosed();
        }
        case 2: {
            const auto c = threshold();
            return c && LevelsCleared() > *c;
        }
        case 3: {
            const auto c = TextParse::ParseBigNum(row.condition);
            if (!c) {
                parsed = false;
                eng::log::Error("FuncUnlockPanel: the condition \"" + row.condition +
                                "\" of Data/unlock row " + std::to_string(row.id) +
                                " is not a large number (mantissa#weight)");
                return false;
            }
            return BigNum::CompareTo(LocalData::GetBigNum("totalGold"), *c) > 0;
        }
        case 4: {
            const auto c = threshold();
            return c && LocalData::GetInt("guide") > *c && MainTaskState::PanelClosed();
        }
        // An unknown type does not hold but leaves parsed true, so the poll moves on to the next
        // row.
        default:
            return false;
    }
}

void FuncUnlockPanel::FuncUnlock(int id) {
    if (id == 1 || id == 2) return;
    const Model* model = Model::instance;
    if (!model) return;
    const auto row = model->funcUnlockDic.find(id);
    if (row == model->funcUnlockDic.end()) {
        eng::log::Error("FuncUnlockPanel::FuncUnlock: Data/unlock has no row " + std::to_string(id));
        return;
    }
    // Saved before the card opens, so later polls skip this id however the announcement ends.
    LocalData::SetInt(UnlockKey(id), 1);
    OpenPanel(row->second);
}

// ---- the announcement ----

void FuncUnlockPanel::OpenPanel(const ::FuncUnlock& fu) {
    isShow = true;
    // The sentence and the feature's name are passed through Captions separately, and the name is
    // then put in place of {0}.
    desText->text = eng::Format(eng::Captions::Shown("你现在可以使用{0}了"), eng::Captions::Shown(fu.name));
    funcId = fu.id;
    // An id without a landing keeps the sprite the icon already has.
    if (const Landing* l = LandingOf(fu.id)) icon->sprite = eng::SpriteCatalog::LoadSprite(l->iconPath);
    icon->SetNativeSize();
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    transform->SetAsLastSibling();
}

void FuncUnlockPanel::OnConfirm() {
    if (!isShow) return;  // a tap on the hidden card between announcements
    eng::SpritePtr sprite = icon->sprite;
    moveIcon->sprite = sprite;
    // Hidden at once; it stays in the open-panel list until the landing.
    transform->localScale = {0, 0, 0};
    const Landing* l = LandingOf(funcId);
    GamePanel* game = View::instance ? View::instance->gamePanel : nullptr;
    // Null when the id has no landing, when there is no game panel or root, or when the path is
    // not found.
    eng::Node* target = l && game && game->root ? game->root->Find(l->target) : nullptr;
    if (!target) {
        // No flight: the announcement ends as a landing does, without the icon effect, locks or segment.
        EndAnnouncement();
        DestroyIfAllUnlocked();
        return;
    }
    MoveToTarget(target, sprite);
    // game cannot be null here, since the target was found through it. The shop's mark appears as
    // the flight starts, not at the landing.
    if (funcId == 3 && game->shopRed) game->shopRed->localScale = {1, 1, 1};
}

// ---- the flight ----

void FuncUnlockPanel::MoveToTarget(eng::Node* target, eng::SpritePtr sprite) {
    if (!Controller::instance) return;
    // Only one flight runs at a time; an earlier one is stopped before the icon is reset to its
    // start.
    if (moveHandle) Controller::instance->StopCoroutine(moveHandle);
    eng::Node* fly = moveIcon->node();
    fly->localScale = {1, 1, 1};
    fly->anchoredPosition = {0, 0};
    fly->SetActive(true);
    moveHandle = Controller::instance->StartCoroutine(Move(target, std::move(sprite)));
}

// Returns a step that runs twice: the first call asks for a wait of 0.25 s, the second starts the
// tween and ends the routine. waited is kept inside the closure between the calls. The references
// to root and target can turn null during the wait, so both are read again after it.
eng::RoutineStep FuncUnlockPanel::Move(eng::Ref<eng::Node> target, eng::SpritePtr sprite) {
    eng::Ref<eng::Node> self = transform;
    bool waited = false;
    return [this, self, target, sprite, waited]() mutable -> eng::Wait {
        // Has to come before any use of a member, because this is no longer valid once the root is
        // gone.
        if (!self) return eng::Wait::Done();  // the announcement is gone
        if (!waited) {
            waited = true;
            return eng::Wait::For(0.25f);
        }
        eng::Node* fly = moveIcon->node();
        eng::Node* to = target.get();
        fly->SetAsLastSibling();
        moveIcon->sprite = sprite;
        moveIcon->SetNativeSize();
        fly->localScale = {1, 1, 1};
        // The button vanished during the wait: the announcement still has to end, so it lands
        // without the effect on the button.
        if (!to) {
            Land(nullptr);
            return eng::Wait::Done();
        }
        // The landing comes from the tween's end, about 1.25 s after the tap. The button's
        // position is read once here, so a button that moves meanwhile is not followed. The link
        // ties the tween to the panel's root.
        eng::tw::DOMove(fly, to->position(), 1.f).SetLink(self.get()).OnComplete([this, self, target] {
            if (self) Land(target.get());
        });
        return eng::Wait::Done();
    };
}

void FuncUnlockPanel::Land(eng::Node* target) {
    EndAnnouncement();
    if (eng::Image* fly = moveIcon.get()) eng::tw::DOScale(fly->node(), 0.f, 0.35f).SetLink(transform.get());
    if (target) Tool::instance().ScaleWarn(target, 1.15f, 0.15f);
    GamePanel* game = View::instance ? View::instance->gamePanel : nullptr;
    if (game) {
        // The lock is lifted before the feature's toggle is switched on below.
        game->LiftFeatureLock(funcId);
        if (funcId == 0 && game->transmigrationTg) game->transmigrationTg->SetIsOn(true);
        if (funcId == 3 && game->shopTg) game->shopTg->SetIsOn(true);
    }
    if (const Landing* l = LandingOf(funcId)) {
        // Conditions of type 4 compare with this same value: landing on the shop saves 601, which
        // meets a condition of "600".
        LocalData::SetInt("guide", l->guideStep);
        if (View::instance) View::instance->InsGuidePanel();
    }
    moveHandle = {};
    DestroyIfAllUnlocked();
}

// Shared by the landing and the path without a flight. Clearing isShow lets the next poll announce
// again, and the command closes the panel on the View's side.
void FuncUnlockPanel::EndAnnouncement() {
    isShow = false;
    if (Controller::instance)
        Controller::instance->ExcuteCommand(Notifier(Command::ClosePanel, transform.get()));
}

void FuncUnlockPanel::DestroyIfAllUnlocked() {
    const int n = RowCount();
    // A single id still at 0 keeps the panel alive. Callers do this last, because destroying the
    // root ends the panel too.
    for (int k = 0; k < n; ++k)
        if (LocalData::GetInt(UnlockKey(k)) == 0) return;
    // The poll armed on the scene host is tied to the root and ends with it.
    if (transform) eng::Destroy(transform.get());
}
