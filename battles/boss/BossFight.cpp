/*
 * Keeps a boss fight's numbers and decides its end. Step runs the timers down and reports through
 * the listener, while damage to the boss waits for Land, which the screen calls when a lunge is
 * over. `on` gates Tap, Step and Land alike, and roles see a new fill only once ApplyBoost has
 * run.
 */
#include "battles/boss/BossFight.h"

#include <algorithm>

#include "engine/base/Math.h"

void BossFight::Begin(std::vector<RolePtr> liveTeam, RolePtr bossRole) {
    team = std::move(liveTeam);
    std::erase(team, nullptr);
    boss = std::move(bossRole);
    on = boss != nullptr;
}

int BossFight::ClickValue(int baseValue, float f) {
    // With a base of 25, a fill of 0.3 adds 5, 0.5 adds 12 (12.5 cut) and a full bar adds 25.
    if (f < 0.2f) return 0;
    if (f < 0.5f) return eng::SaturateToInt(static_cast<float>(baseValue) * 0.2f);
    if (f < 1) return eng::SaturateToInt(static_cast<float>(baseValue) * 0.5f);
    return baseValue;
}

BossFight::Markers BossFight::MarkersFor(float f) {
    if (f < 0.2f) return {0, -1, -1};
    if (f < 0.5f) return {1, 0, 0};
    if (f < 1) return {1, 1, 0};
    return {1, 1, 1};
}

void BossFight::SetFill(float f) {
    // The bar's image keeps its fill within 0 to 1.
    fill = std::clamp(f, 0.f, 1.f);
}

void BossFight::ApplyBoost() {
    for (const RolePtr& r : team) r->clickValue = ClickValue(r->baseValue, fill);
}

bool BossFight::Tap() {
    if (!on) return false;
    stopClickTimer = kStopClickGap;
    SetFill(fill + kTapFill);
    ApplyBoost();
    return true;
}

void BossFight::Step(float dt, const Pick& pick, const Listener& listener) {
    if (!on) return;
    stopClickTimer -= dt;
    // The rate is negative, so adding it drains: 0.1 s takes 0.01 off.
    if (stopClickTimer <= 0 && fill > 0) {
        SetFill(fill + dt * kDrainPerSecond);
        ApplyBoost();
        if (listener.barChanged) listener.barChanged();
    }
    // A listener may stop the fight; a copy keeps the walk safe.
    const std::vector<RolePtr> striking = team;
    for (const RolePtr& r : striking) {
        if (!on) return;
        if (r->baseValue <= 0) continue;
        r->timer -= dt;
        if (r->timer <= 0) {
            // Reset before the report and without carrying overshoot, so a long frame still gives
            // one lunge per role.
            r->timer = r->gap;
            if (listener.lunge) listener.lunge(r);
        }
    }
    if (!on || !boss) return;
    boss->timer -= dt;
    if (boss->timer > 0) return;
    boss->timer = boss->gap;
    if (team.empty()) {
        on = false;
        return;
    }
    const int n = static_cast<int>(team.size());
    const int index = std::clamp(pick ? pick(n) : 0, 0, n - 1);
    RolePtr victim = team[index];
    boss->Attack(*victim);
    // `victim` keeps the role alive after the erase, and `index` is its place before removal.
    team.erase(team.begin() + index);
    if (team.empty()) on = false;
    if (listener.wiped) listener.wiped(index, victim);
}

BossFight::Landing BossFight::Land(const RolePtr& role) {
    // A role wiped out in mid-lunge is no longer in the team, so its hit deals nothing.
    if (!on || !boss || std::find(team.begin(), team.end(), role) == team.end()) return Landing::Ignored;
    role->Attack(*boss);
    if (boss->baseValue > 0) return Landing::Hit;
    on = false;
    return Landing::Kill;
}
