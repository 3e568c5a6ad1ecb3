/*
 * Plays the strike as a chain, EnterAnim, Strike, Land and OpenBattle, where the end of a tween or
 * delay starts the next part, and the last one opens the battle of the map's level. The root's
 * active flag doubles as the playing state: set at the start, cleared in OpenBattle. The level
 * node's position is read once at the start and handed on, so the strike stays there even if the
 * map moves.
 */
#include "battles/EnterLevelAnim.h"

#include "battles/LevelBattlePanel.h"
#include "battles/LevelItem.h"
#include "battles/LevelPanel.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

EnterLevelAnim::EnterLevelAnim(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("EnterLevelAnim needs the root of its template (got none)");
    circle = &eng::Bind<eng::Image>(r, "circle");
    sword = eng::BindNode(r, "sword");
    hitEffect = eng::BindNode(r, "hitEffect");
    sword_hit = eng::BindNode(r, "sword_hit");
    // Inactive means not playing, which the first EnterAnim relies on.
    r->SetActive(false);
}

EnterLevelAnim::~EnterLevelAnim() {
    alive_.End();
}

void EnterLevelAnim::EnterAnim() {
    LevelPanel* map = View::instance ? View::instance->levelPanel : nullptr;
    // A call while the strike plays is dropped, so two chains never move the same nodes.
    if (IsPlaying() || !map || !map->curLevelItem || !map->curLevelItem->rect) return;
    const eng::Vec3 at = map->curLevelItem->rect->position();
    transform->SetActive(true);
    eng::Node* c = circle->node();
    c->SetPosition(at - eng::Vec3{0, 0.11f, 0});
    circle->color = eng::Color::White();
    c->localScale = {2, 2, 2};
    eng::tw::DOScale(c, 0.7f, 0.2f).SetEase(eng::Ease::Linear);
    auto alive = alive_.Token();
    eng::tw::DOFade(circle.get(), 0.f, 0.2f).SetEase(eng::Ease::Linear).OnComplete([this, alive, at] {
        if (alive) Strike(at);
    });
}

void EnterLevelAnim::Strike(eng::Vec3 at) {
    eng::Node* c = circle->node();
    c->localScale = {0, 0, 0};
    // The first ring ended at alpha 0, so the colour is restored before the second ring grows from
    // 0 to 2.2 and fades again.
    circle->color = eng::Color::White();
    eng::tw::DOScale(c, 2.2f, 0.3f).SetEase(eng::Ease::Linear);
    eng::tw::DOFade(circle.get(), 0.f, 0.3f).SetEase(eng::Ease::Linear);
    // Placed before the sword's tween, which reads this position as its goal: the sword starts 0.5
    // right of and 2 above the level node and lands 0.11 below it.
    hitEffect->SetPosition(at - eng::Vec3{0, 0.11f, 0});
    sword->SetPosition(at + eng::Vec3{0.5f, 2, 0});
    sword->SetActive(true);
    auto alive = alive_.Token();
    eng::tw::DOMove(sword.get(), hitEffect->position(), 0.05f)
        .SetEase(eng::Ease::InCirc)
        .OnComplete([this, alive] {
            if (alive) Land();
        });
}

void EnterLevelAnim::Land() {
    sword_hit->SetPosition(sword->position());
    sword_hit->SetActive(true);
    sword->SetActive(false);
    hitEffect->SetActive(true);
    hitEffect->localScale = {1, 1, 1};
    eng::tw::DOScale(hitEffect.get(), 0.85f, 0.12f).SetLoops(7, eng::LoopType::Restart);
    // Each of the seven loops jumps back to 2 degrees and turns to -2, a shake of 0.35 seconds;
    // the short turn to 0 afterwards leaves the sword straight.
    sword_hit->localRotation = 2;
    auto alive = alive_.Token();
    eng::tw::DORotate(sword_hit.get(), -2.f, 0.05f)
        .SetEase(eng::Ease::Linear)
        .SetLoops(7, eng::LoopType::Restart)
        .OnComplete([this, alive] {
            if (!alive) return;
            eng::tw::DORotate(sword_hit.get(), 0.f, 0.02f).OnComplete([this, alive] {
                if (!alive) return;
                Tool::instance().Delay(
                    0.35f,
                    [this, alive] {
                        if (alive) OpenBattle();
                    },
                    transform.get());
            });
        });
}

void EnterLevelAnim::OpenBattle() {
    sword->SetActive(false);
    hitEffect->SetActive(false);
    sword_hit->SetActive(false);
    // Hidden before the checks below, so a return without a battle still ends the playing state
    // and the strike can be started again.
    transform->SetActive(false);
    View* view = View::instance;
    LevelPanel* map = view ? view->levelPanel : nullptr;
    if (!map || !view->levelBattlePanel) return;
    const auto& chapters = Model::instance->chapterDic;
    // The level is looked up only now, so the battle opened is that of the map's level at the end
    // of the strike.
    auto it = chapters.find(map->LevelID());
    if (it == chapters.end()) {
        eng::log::Error("EnterLevelAnim: no level " + std::to_string(map->LevelID()) + " to open");
        return;
    }
    view->levelBattlePanel->OpenPanel(&it->second);
}
