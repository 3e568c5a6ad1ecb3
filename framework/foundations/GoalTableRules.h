#pragma once
// Rows of the goal tables (achievements, daily tasks, main tasks) and the card table that the goals cannot
// run with, refused when the tables load with a ConfigError naming the file and line: the achievement bonuses
// address rows 0 to 29 and levels 1 to 5, the daily draw needs twelve tasks, the rewards need whole counts
// and rare cards.
#include <map>
#include <vector>

#include "framework/foundations/Achievement.h"
#include "framework/foundations/Chapter.h"
#include "framework/foundations/DailyTask.h"
#include "framework/foundations/MainTask.h"
#include "framework/foundations/Propbar.h"
#include "framework/foundations/TableReader.h"

class GoalTableRules {
  public:
    static constexpr int kAchievementRows = 30;
    static constexpr int kLevels = 5;
    static constexpr int kDailySlots = 12;
    static constexpr int kProfitItems = 10;
    // A rare-card reward pays at most this many cards (the card reveal's pool).
    static constexpr int kMaxRareCards = 12;

    static void CheckAchievements(const std::vector<TableReader::Row<Achievement>>& rows,
                                  const std::map<int, Chapter>& chapters);
    static void CheckDailyTasks(const std::vector<TableReader::Row<DailyTask>>& rows);
    static void CheckMainTasks(const std::vector<TableReader::Row<MainTask>>& rows,
                               const std::map<int, Chapter>& chapters);
    static void CheckCards(const std::map<int, Propbar>& cards);
};
