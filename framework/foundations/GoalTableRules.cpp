#include "framework/foundations/GoalTableRules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Format.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/ConfigError.h"
#include "framework/foundations/TextParse.h"

namespace {

constexpr const char* kAchiv = "Data/achiv.json";
constexpr const char* kDaily = "Data/dailyTask.json";
constexpr const char* kMain = "Data/mainTask.json";

// The cap of 2.0e9 stays below the largest 32-bit int, 2147483647, so a value that passes can be
// converted to int without overflow. Zero passes.
bool IsWhole(float v) {
    return std::isfinite(v) && v >= 0 && v == std::floor(v) && v <= 2.0e9f;
}

// The whole text is a decimal integer.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoi(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    // std::stoi stops quietly at the first character that is no digit: "12abc" gives 12 with used
    // = 2, and comparing that with the length 5 refuses it. Text without digits or out of int
    // range throws and is caught above.
    return used == text.size();
}

}  // namespace

void GoalTableRules::CheckAchievements(const std::vector<TableReader::Row<Achievement>>& rows,
                                       const std::map<int, Chapter>& chapters) {
    if (static_cast<int>(rows.size()) < kAchievementRows)
        throw ConfigError(kAchiv, 0,
                          eng::Format("the table holds {0} achievements; the bonuses need rows 0 to {1}",
                                      rows.size(), kAchievementRows - 1));
    // Finds the highest chapter number, taken from the first element of each chapter's array;
    // chapters with an empty array are skipped. With no usable chapter it stays 0, and then each
    // FinishLevel target is refused, since targets are already known to be above 0.
    int lastChapter = 0;
    for (const auto& [id, chapter] : chapters)
        if (!chapter.chapter.empty()) lastChapter = std::max(lastChapter, chapter.chapter[0]);
    for (const auto& row : rows) {
        const Achievement& a = row.record;
        if (a.goalUp.size() != kLevels)
            throw ConfigError(
                kAchiv, row.line,
                eng::Format("field \"goalUp\" must hold {0} targets, not {1}", kLevels, a.goalUp.size()));
        if (a.awardUp.size() != kLevels)
            throw ConfigError(
                kAchiv, row.line,
                eng::Format("field \"awardUp\" must hold {0} rewards, not {1}", kLevels, a.awardUp.size()));
        for (int target : a.goalUp)
            if (target <= 0)
                throw ConfigError(kAchiv, row.line,
                                  eng::Format("every target in \"goalUp\" must be above 0, not {0}", target));
        if (a.type == EventName::ProfitLevelUp) {
            // Starting at -1 keeps the value outside the valid range until a parse succeeds. "9"
            // passes, while "10" and an empty text are refused.
            int profit = -1;
            if (!ParseInt(a.param, profit) || profit < 0 || profit >= kProfitItems)
                throw ConfigError(
                    kAchiv, row.line,
                    "field \"param\" of a ProfitLevelUp achievement must be a profit id 0 to 9, not \"" +
                        a.param + "\"");
        }
        // The goal level id of a FinishLevel achievement is the first chapter numbered above the target: a
        // target at the last chapter would name no level anybody can finish.
        if (a.type == EventName::FinishLevel)
            for (int target : a.goalUp)
                if (target >= lastChapter)
                    throw ConfigError(
                        kAchiv, row.line,
                        eng::Format("a FinishLevel target must stay below the last chapter {0}, not {1}",
                                    lastChapter, target));
        // Only these award types are held to whole counts; the rewards of other types may have
        // fractions.
        if (a.awardType == 3 || a.awardType == 4 || a.awardType == 6)
            for (float v : a.awardUp) {
                if (!IsWhole(v))
                    throw ConfigError(kAchiv, row.line,
                                      eng::Format("award type {0} pays whole counts; \"awardUp\" holds {1}",
                                                  a.awardType, v));
                // Applies to type 4 alone: 12 cards pass and 13 are refused, while types 3 and 6
                // may pay more.
                if (a.awardType == 4 && v > kMaxRareCards)
                    throw ConfigError(
                        kAchiv, row.line,
                        eng::Format("award type 4 pays at most {0} cards, not {1}", kMaxRareCards, v));
            }
    }
}

void GoalTableRules::CheckDailyTasks(const std::vector<TableReader::Row<DailyTask>>& rows) {
    // Exactly 12 rows are enough; with 11 the day could not fill its slots.
    if (static_cast<int>(rows.size()) < kDailySlots)
        throw ConfigError(
            kDaily, 0, eng::Format("the table holds {0} tasks; a day draws {1}", rows.size(), kDailySlots));
    for (const auto& row : rows) {
        const std::vector<int>& parm = row.record.parm;
        // Has to come before the range test below, which reads parm[0] and parm[1].
        if (parm.size() != 2)
            throw ConfigError(
                kDaily, row.line,
                eng::Format("field \"parm\" must hold 2 numbers (the target range), not {0}", parm.size()));
        // Equal ends are allowed: [5, 5] is a range with one target, while [10, 5] is refused.
        if (parm[1] < parm[0])
            throw ConfigError(
                kDaily, row.line,
                eng::Format("field \"parm\" must not end below its start: [{0}, {1}]", parm[0], parm[1]));
    }
}

void GoalTableRules::CheckMainTasks(const std::vector<TableReader::Row<MainTask>>& rows,
                                    const std::map<int, Chapter>& chapters) {
    for (const auto& row : rows) {
        const MainTask& t = row.record;
        // The meaning of param depends on type, so only types 2 and 3 are checked here; the param
        // of other types passes unread.
        if (t.type == 2) {
            int id = -1;
            // The number must be a key of the chapter map, not the chapter number that
            // CheckAchievements compares with.
            if (!ParseInt(t.param, id) || !chapters.contains(id))
                throw ConfigError(
                    kMain, row.line,
                    "field \"param\" of a level task must be a chapter id, not \"" + t.param + "\"");
        } else if (t.type == 3) {
            const auto value = TextParse::ParseBigNum(t.param);
            // Two tests are needed: the text must parse, and its value must also fit a float,
            // because a well-formed big number can have a weight far beyond the float range.
            if (!value || !std::isfinite(BigNum::ArrToFloat(*value)))
                throw ConfigError(
                    kMain, row.line,
                    "field \"param\" of a power task must be a big number within the float range, not \"" +
                        t.param + "\"");
        }
    }
}

void GoalTableRules::CheckCards(const std::map<int, Propbar>& cards) {
    // An empty card table fails here too, since none_of is true for an empty range.
    if (std::none_of(cards.begin(), cards.end(), [](const auto& c) { return c.second.quality == 1; }))
        throw ConfigError("Data/item.json", 0,
                          "the table holds no rare card (quality 1); rare-card rewards need one");
}
