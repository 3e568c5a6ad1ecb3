/*
 * Drives the battle screens' large figures. ShowFigure swaps the skeleton data and chooses the
 * entry animation by side; March later replaces whatever is playing with the walk.
 */
#include "battles/TeamCards.h"

#include "battles/BattleLook.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"

bool TeamCards::ShowFigure(eng::SkeletonFigure& figure, bool isPlayer, const std::string& skeleton,
                           const char* who) {
    // Only a team figure is skipped; an opponent's is reloaded even for the same skeleton, so its
    // idle restarts.
    if (isPlayer && figure.IsValid() && figure.skeletonDataName() == skeleton) return false;
    try {
        figure.SetSkeletonData(battles::SkeletonPath(skeleton));
    } catch (const std::exception& e) {
        eng::log::Error(std::string(who) + ": " + e.what());
        return false;
    }
    figure.Initialize(true);
    if (!isPlayer) {
        figure.SetAnimation(0, "huxi", true);
        figure.node()->SetActive(true);
        return true;
    }
    // Held as a Ref and tested in the callback, because the figure can be gone before "down" ends.
    eng::Ref<eng::SkeletonFigure> f = &figure;
    if (auto entry = figure.SetAnimation(0, "down", false))
        entry->OnComplete([f] {
            if (!f) return;
            f->ClearTrack(0);
            f->SetToSetupPose();
            f->SetAnimation(0, "huxi", true);
        });
    return true;
}

void TeamCards::March(eng::SkeletonFigure& figure, float x, std::function<void()> arrived) {
    figure.ClearTrack(0);
    figure.SetToSetupPose();
    if (figure.IsValid()) figure.SetAnimation(0, "walk", true);
    eng::tw::DOAnchorPosX(figure.node(), x, 1.5f).SetEase(eng::Ease::Linear).OnComplete(std::move(arrived));
}
