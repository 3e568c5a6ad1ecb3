#pragma once
// The boss battle's clock without scene objects: the boost bar (a single-precision fill from 0 to 1), the
// team's strike timers and the boss's strike, stepped by the frame time in the order the screen runs them.
// The screen starts a lunge for every role a step reports and lands its hit with Land once the lunge is over,
// so a hit deals the striker's value at that moment.
//
//     BossFight fight;
//     fight.Begin(team, boss);                    // on: taps and steps count from now
//     fight.Tap();                                // +0.05 fill, drain held off for 0.5 s
//     fight.Step(dt, pick, listener);             // drain, team timers, boss strike
//     if (fight.Land(role) == BossFight::Landing::Kill) ...
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "battles/BossBattleRole.h"

class BossFight {
  public:
    using RolePtr = std::shared_ptr<BossBattleRole>;
    // A uniform index in [0, count).
    using Pick = std::function<int(int count)>;

    // What a step reports, in the order it happens. Any slot may be empty.
    struct Listener {
        // The fill changed (the roles' boost is already applied).
        std::function<void()> barChanged;
        // A team role's timer ran out: its lunge starts now.
        std::function<void(const RolePtr& role)> lunge;
        // The boss wiped out the team role at `index` of the live team (already removed from it).
        std::function<void(int index, const RolePtr& role)> wiped;
    };

    enum class Landing { Ignored, Hit, Kill };

    // The boost markers 1 to 3: -1 left as they are, 0 hidden, 1 shown.
    using Markers = std::array<int, 3>;

    // Starts the fight with the live team (in card order) and the boss.
    void Begin(std::vector<RolePtr> liveTeam, RolePtr bossRole);
    // The fight is decided or abandoned: taps, steps and landings do nothing from now.
    void Stop() { on = false; }

    // A tap while the fight is on: fill + 0.05 (kept within 0 to 1), the drain waits stopClickGap again, the
    // boost is applied. Returns whether it counted.
    bool Tap();
    // One frame: drain, team timers (roles with power only), the boss's strike on a uniformly picked live
    // role. The last role wiped out ends the fight (on = false).
    void Step(float dt, const Pick& pick, const Listener& listener);
    // A lunge of `role` is over: while the fight is on and the role is still in the team it strikes the boss.
    // Kill: the boss is at 0 and the fight is over.
    Landing Land(const RolePtr& role);

    // Applies the fill to every live role's click value.
    void ApplyBoost();
    void SetFill(float f);

    // The boost of one role at fill f (whole part of a single-precision product).
    static int ClickValue(int baseValue, float fill);
    static Markers MarkersFor(float fill);

    bool on = false;
    float fill = 0;
    float stopClickTimer = kStopClickGap;
    std::vector<RolePtr> team;  // the live team roles, in card order
    RolePtr boss;

    static constexpr float kStopClickGap = 0.5f;
    static constexpr float kTapFill = 0.05f;
    static constexpr float kDrainPerSecond = -0.1f;
    static constexpr float kBossGap = 3;
};
