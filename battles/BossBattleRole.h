#pragma once
// One fighter of the boss battle: a team role (item power) or the boss (remaining hit points). What a card
// shows and what a strike deals is value() = baseValue + clickValue (the boost bar adds to team roles only).
struct BossBattleRole {
    bool isPlayer = false;
    int id = 0;          // Profit id of a team role, Monster id of the boss
    int baseValue = 0;   // strength and hit points
    int clickValue = 0;  // boost bar bonus
    float gap = 0;       // seconds between two strikes
    float timer = 0;     // seconds left until the next strike

    BossBattleRole() = default;
    BossBattleRole(bool isPlayer_, int id_, int baseValue_, float gap_)
        : isPlayer(isPlayer_), id(id_), baseValue(baseValue_), gap(gap_), timer(gap_) {}

    int value() const;
    // A team role's strike takes its value off the target (not below 0); the boss's strike wipes a role out.
    void Attack(BossBattleRole& target) const;
};
