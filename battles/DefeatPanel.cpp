/*
 * Runs the defeat window: the constructor binds the template's parts and sets the fixed texts,
 * OpenPanel shows it and starts a chain of timed steps, and ClosePanel ends it and then closes the
 * battle behind it. Entrance leads to Cry, whose tweens fade in the upper and then the lower
 * group; the lower group's alpha is what lets the closing tap through.
 */
#include "battles/DefeatPanel.h"

#include "battles/BattleLook.h"
#include "battles/BossBattleLink.h"
#include "battles/LevelBattlePanel.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Music.h"
#include "framework/tools/Tool.h"

DefeatPanel::DefeatPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("DefeatPanel needs the root of its template (got none)");
    // Zero scale keeps the window out of sight until it is opened.
    r->localScale = {0, 0, 0};
    des = &eng::Bind<eng::Text>(r, "bottom/des");
    des->text = battles::Text(139);
    spine = &eng::Bind<eng::SkeletonFigure>(r, "spine");
    role = eng::BindNode(r, "role");
    happy = eng::BindNode(r, "role/happy");
    cry = eng::BindNode(r, "role/cry");
    left = eng::BindNode(r, "role/cry/left");
    right = eng::BindNode(r, "role/cry/right");
    upCg = &eng::Bind<eng::CanvasGroup>(r, "up");
    bottomCg = &eng::Bind<eng::CanvasGroup>(r, "bottom");
    eng::Bind<eng::Text>(r, "up/Text").text = battles::Text(345);
    eng::Bind<eng::Text>(r, "bottom/lv/Text").text = battles::Text(103);
    eng::Bind<eng::Text>(r, "bottom/stronger/Text").text = battles::Text(126);
    eng::Bind<eng::Text>(r, "bottom/transm/Text").text = battles::Text(143);
    eng::Bind<eng::Button>(r, "").onClick.AddListener([this] { ClosePanel(); }, r);
}

DefeatPanel::~DefeatPanel() {
    // Delayed steps hold a token of alive_ and test it first; ending it here makes those still
    // waiting return before they touch a member.
    alive_.End();
}

void DefeatPanel::OpenPanel() {
    if (!transform) return;
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    Entrance();
}

void DefeatPanel::Entrance() {
    // Undoes what an earlier showing left behind: the half-faded text, the visible groups and the
    // crying face. The lower group's alpha of 0 also blocks closing until its fade has ended.
    des->color = {1, 1, 1, 1};
    upCg->alpha = 0;
    bottomCg->alpha = 0;
    happy->SetActive(true);
    cry->SetActive(false);
    if (Music::instance) Music::instance->PauseBgm();
    auto alive = alive_.Token();
    auto step = Tool::instance().Timerdown(
        0.2f,
        [this, alive] {
            if (!alive) return;
            if (Music::instance) Music::instance->PlaySound(SoundName::defeat);
            spine->node()->SetActive(true);
            spine->Initialize(true);
            if (spine->IsValid()) spine->SetAnimation(0, "animation", false);
            auto next = Tool::instance().Timerdown(
                0.5f,
                [this, alive] {
                    if (alive) Cry();
                },
                transform.get());
            if (Controller::instance)
                Controller::instance->StartCoroutine(std::move(next));
            else
                transform->StartRoutine(std::move(next));
        },
        transform.get());
    // The wait runs on the Controller when there is one, otherwise on the window's own node, so
    // the entrance also plays without the game's shell.
    if (Controller::instance)
        Controller::instance->StartCoroutine(std::move(step));
    else
        transform->StartRoutine(std::move(step));
}

void DefeatPanel::Cry() {
    auto alive = alive_.Token();
    const float y = role->localScale.y;
    // Two yoyo loops make one squash and return: from a scale of 1 down to 0.9 and back, 0.1
    // seconds in all. The faces change only once the scale is back.
    eng::tw::DOScaleY(role.get(), y - 0.1f, 0.05f).SetLoops(2, eng::LoopType::Yoyo).OnComplete([this, alive] {
        if (!alive) return;
        left->localScale = {1, 0, 1};
        right->localScale = {1, 0, 1};
        happy->SetActive(false);
        cry->SetActive(true);
        eng::tw::DOScaleY(left.get(), 1.f, 1.f).SetEase(eng::Ease::Linear);
        eng::tw::DOScale(right.get(), 1.f, 1.f).SetEase(eng::Ease::Linear);
        // Each group waits 0.5 seconds and fades for 0.3, one after the other, so the lower one is
        // full, and a tap accepted, about 1.6 seconds after the faces change.
        eng::tw::DOFade(upCg.get(), 1.f, 0.3f).SetDelay(0.5f).OnComplete([this, alive] {
            if (!alive) return;
            eng::tw::DOFade(bottomCg.get(), 1.f, 0.3f).SetDelay(0.5f).OnComplete([this, alive] {
                if (!alive) return;
                eng::tw::DOFade(des.get(), 0.5f, 1.f).SetLoops(-1, eng::LoopType::Yoyo).SetDelay(0.3f);
            });
        });
    });
}

void DefeatPanel::ClosePanel() {
    View* view = View::instance;
    if (!transform || !bottomCg || bottomCg->alpha < 1) return;
    // A window the view does not list as open must not go on, or it would close a battle it does
    // not belong to.
    if (view && !view->IsOpen(transform.get())) return;
    // The text's fade loops without end, so it has to be stopped here.
    eng::tw::KillAll(des.get());
    if (Music::instance) Music::instance->UnPauseBgm();
    if (view) view->ClosePanel(transform.get(), PanelAnim::CloseType::Type_1);
    spine->node()->SetActive(false);
    spine->ClearTrack(0);
    // The level battle is asked first and the boss battle only if that one is not open, so one tap
    // closes at most one of them.
    LevelBattlePanel* battle = view ? view->levelBattlePanel : nullptr;
    if (battle && battle->IsOpen())
        battle->ClosePanel();
    else if (BossBattleLink::instance && BossBattleLink::instance->IsOpen())
        BossBattleLink::instance->ClosePanel();
}
