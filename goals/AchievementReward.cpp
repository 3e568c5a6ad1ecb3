/*
 * Pays the reward of one achievement level and words it for display. Pay takes a level counted
 * from 1, AwardText an awardUp entry counted from 0. Neither touches the saved level: the caller
 * raises it and must see that a level is paid once.
 */
#include "goals/AchievementReward.h"

#include <algorithm>
#include <cmath>

#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "goals/CardDraw.h"
#include "goals/GoalRewards.h"

namespace {

// Counts are whole numbers (the tables are checked at load); anything else is rounded, never wrapped.
int WholeCount(float v) {
    // A NaN would pass through clamp, and lround has no defined result for it. The limits below
    // keep the rounded value inside int; 2.5 gives 3.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -2.0e9f, 2.0e9f)));
}

}  // namespace

// Cards can repeat. The list is shorter than count when a draw fails, since it stops there.
std::vector<std::string> AchievementReward::DrawRareCards(int count) {
    std::vector<std::string> ids;
    for (int k = 0; k < count; ++k) {
        const int id = CardDraw::DrawRare();
        if (id < 0) break;
        ids.push_back(std::to_string(id));
    }
    return ids;
}

void AchievementReward::Pay(const Achievement& ach, int level, From from) {
    if (level < 1 || static_cast<size_t>(level) > ach.awardUp.size()) {
        eng::log::Error(
            eng::Format("AchievementReward: achievement {0} has no level {1}; nothing paid", ach.id, level));
        return;
    }
    const float value = ach.awardUp[static_cast<size_t>(level - 1)];
    switch (ach.awardType) {
        case 3:
            GoalRewards::ShowDiamonds(WholeCount(value));
            break;
        case 4: {
            const std::vector<std::string> cards = DrawRareCards(WholeCount(value));
            GoalRewards::ShowCards(cards);
            break;
        }
        case 5: {
            std::vector<std::string> cards;
            // The bundle size depends on the source alone; value is not used. A failed luxury draw
            // is skipped and the loop goes on.
            if (from == From::Popup) {
                for (int k = 0; k < kPopupBundleCards; ++k)
                    if (const int id = CardDraw::DrawLuxury(); id >= 0) cards.push_back(std::to_string(id));
            } else {
                cards = DrawRareCards(kWindowBundleCards);
            }
            GoalRewards::RevealCards(cards);
            break;
        }
        case 6:
            if (View::instance && View::instance->gamePanel)
                GoalRewards::ShowGold(View::instance->gamePanel->Income(WholeCount(value)));
            break;
        default:
            break;  // 1, 2: the passive bonus counts through the level
    }
}

std::string AchievementReward::AwardText(const Achievement& ach, int entry) {
    if (entry < 0 || static_cast<size_t>(entry) >= ach.awardUp.size()) return "";
    const float value = ach.awardUp[static_cast<size_t>(entry)];
    const std::string& format = Model::instance ? Model::instance->GetLanguage(ach.award) : std::string();
    // A passive bonus of 0.5 is shown as 1.5.
    if (ach.awardType == 1 || ach.awardType == 2) return eng::Format(format, 1 + value);
    return eng::Format(format, value);
}
