#pragma once
// What the level battle and the boss battle screens do alike with their team cards: a role list bound to the
// cards and their slot handlers, the bench filled from the rest, the drop search among the live cards and a
// role's large figure. Role is LevelBattleRole (the card's lbr) or BossBattleRole (its bbr).
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "battles/BossBattleRole.h"
#include "battles/GridDrag.h"
#include "battles/LevelBattleRole.h"
#include "battles/RoleItem.h"
#include "engine/anim/SkeletonFigure.h"

class TeamCards {
  public:
    template <class Role>
    static const std::shared_ptr<Role>& RoleOf(const RoleItem& card) {
        if constexpr (std::is_same_v<Role, LevelBattleRole>)
            return card.lbr;
        else
            return card.bbr;
    }

    // Card i shows roles[i], through its slot handler (handlers[i]) when it has one, for the first
    // min(cards, roles) cards, which are returned in order. With fewer roles than cards the cards past the
    // roles stay out of the battle: deactivated, and no longer their handler's card.
    template <class Role>
    static std::vector<RoleItem*> Bind(const std::vector<std::unique_ptr<RoleItem>>& cards,
                                       const std::vector<GridDrag*>& handlers,
                                       const std::vector<std::shared_ptr<Role>>& roles) {
        std::vector<RoleItem*> bound;
        const size_t team = std::min(cards.size(), roles.size());
        for (size_t i = 0; i < cards.size(); ++i) {
            RoleItem* card = cards[i].get();
            GridDrag* grid = i < handlers.size() ? handlers[i] : nullptr;
            if (i >= team) {
                if (grid) grid->roleItem = nullptr;
                card->transform->SetActive(false);
                continue;
            }
            if (!card->transform->activeSelf()) card->transform->SetActive(true);
            if (grid) grid->roleItem = card;
            Show(grid, card, roles[i]);
            bound.push_back(card);
        }
        return bound;
    }

    // Bench slot j shows roles[first + j], or no role past the end of the list.
    template <class Role>
    static void FillBench(const std::vector<GridDrag*>& bench,
                          const std::vector<std::shared_ptr<Role>>& roles, size_t first) {
        for (size_t j = 0; j < bench.size(); ++j) {
            const size_t k = first + j;
            Show(bench[j], nullptr, k < roles.size() ? roles[k] : nullptr);
        }
    }

    // The drop search: starting with cards[0], a later card whose role is not `id` is taken when strictly
    // nearer to `point`; the result when its distance (world units) is below `limit`, else none.
    template <class Role>
    static RoleItem* Nearest(const std::vector<RoleItem*>& cards, eng::Vec3 point, int id, float limit) {
        if (cards.empty()) return nullptr;
        auto sqr = [&point](const RoleItem* card) {
            const eng::Vec3 d = card->transform->position() - point;
            return d.x * d.x + d.y * d.y + d.z * d.z;
        };
        RoleItem* best = cards[0];
        for (size_t i = 1; i < cards.size(); ++i) {
            RoleItem* card = cards[i];
            const std::shared_ptr<Role>& role = RoleOf<Role>(*card);
            if (role && role->id == id) continue;
            if (sqr(card) < sqr(best)) best = card;
        }
        return std::sqrt(sqr(best)) < limit ? best : nullptr;
    }

    // A role's large figure takes `skeleton`: a team figure that already holds it is left alone, a new one
    // plays "down" once and then loops "huxi"; an opponent's loops "huxi" and is shown. Returns whether the
    // data was loaded; a load failure is logged, naming `who`.
    static bool ShowFigure(eng::SkeletonFigure& figure, bool isPlayer, const std::string& skeleton,
                           const char* who);
    // The march at the challenge: back to the set-up pose, "walk" looped, to anchored x `x` in 1.5 s
    // (linear); `arrived` runs at the end.
    static void March(eng::SkeletonFigure& figure, float x, std::function<void()> arrived);

  private:
    template <class Role>
    static void Show(GridDrag* grid, RoleItem* card, std::shared_ptr<Role> role) {
        if constexpr (std::is_same_v<Role, LevelBattleRole>) {
            if (grid)
                grid->SetLBR(std::move(role));
            else if (card)
                card->SetLBR(std::move(role));
        } else {
            if (grid)
                grid->SetBBR(std::move(role));
            else if (card)
                card->SetBBR(std::move(role));
        }
    }
};
