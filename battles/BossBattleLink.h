#pragma once
// What the role cards, the drag handlers and the result windows need from the boss battle screen, which is
// built on top of them: it sets BossBattleLink::instance while it exists. Unset, no boss battle is open and
// the calls below are not made.
#include <string>

#include "engine/base/Math.h"

class RoleItem;

class BossBattleLink {
  public:
    virtual ~BossBattleLink() = default;

    // The boss battle screen is in the open-panel list.
    virtual bool IsOpen() const = 0;
    // The team card nearest the drop point (world), or none (the level battle's rule, on the boss screen's
    // cards).
    virtual RoleItem* MoveToTarget(eng::Vec3 endPos, int id) = 0;
    // Redraws the restraint marks after a drag swap.
    virtual void UpdateRestrainShow() = 0;
    // Shows a role's large figure in its slot.
    virtual void MatchSpine(bool isPlayer, int index, const std::string& skeleton) = 0;
    // After the victory's cards are handed over: drop the bounty poster, then close the boss battle.
    virtual void AfterReward() = 0;
    // Closes the boss battle (the defeat window's close).
    virtual void ClosePanel() = 0;
    // The card is one of this opening's cards (a stand-in screen: every card).
    virtual bool HasCard(const RoleItem* /*card*/) const { return true; }
    // Bumped at every opening and closing: a drag that began in another opening is dropped.
    virtual int Serial() const { return 0; }

    static inline BossBattleLink* instance = nullptr;
};
