// The daily reset at start-up: on a new local date only.
#include <gtest/gtest.h>

#include "framework/foundations/GameDay.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

namespace {

// Spends today's counters so that a reset is visible.
void SpendTheDay(GameHarness& game) {
    // These values differ from what a reset leaves, except isInitDailyTask, which is true in both
    // states. The progress of task 0, 7 against 0, is what shows whether the tasks were drawn
    // again.
    game.SetSavedInt("arenaHeart", 3);
    game.SetSavedInt("commonTCCount", 2);
    game.SetSavedInt("luxuryTCCount", 1);
    game.SetSavedInt("transmigrationCount", 4);
    game.SetSavedBool("isInitDailyTask", true);
    game.SetSavedInt("dailyTaskMolecule_0", 7);
    game.SetSavedBool("lotteryFree", false);
}

// The day key is the date written as one number, year first: 1 January 2026 is 20260101.
void ExpectReset(GameHarness& game, int dayKey) {
    EXPECT_EQ(game.SavedInt("arenaHeart"), 10);
    EXPECT_EQ(game.SavedInt("commonTCCount"), 0);
    EXPECT_EQ(game.SavedInt("luxuryTCCount"), 0);
    EXPECT_EQ(game.SavedInt("transmigrationCount"), 0);
    // The reset marks the daily tasks for a new draw, which the same start-up makes: fresh progress.
    EXPECT_TRUE(game.SavedBool("isInitDailyTask"));
    EXPECT_EQ(game.SavedInt("dailyTaskMolecule_0"), 0);
    EXPECT_TRUE(game.SavedBool("lotteryFree"));
    EXPECT_EQ(game.SavedInt("nowDayTime"), dayKey);
}

// Mirrors SpendTheDay value for value, so the two must change together.
void ExpectSpent(GameHarness& game) {
    EXPECT_EQ(game.SavedInt("arenaHeart"), 3);
    EXPECT_EQ(game.SavedInt("commonTCCount"), 2);
    EXPECT_EQ(game.SavedInt("luxuryTCCount"), 1);
    EXPECT_EQ(game.SavedInt("transmigrationCount"), 4);
    EXPECT_TRUE(game.SavedBool("isInitDailyTask"));
    EXPECT_EQ(game.SavedInt("dailyTaskMolecule_0"), 7);
    EXPECT_FALSE(game.SavedBool("lotteryFree"));
}

// Counts over the whole log of the game, restarts included, so a caller has to compare with an
// earlier count. It looks for a piece of the message text, and a reworded warning would count as
// none.
int ClockWarnings(const GameHarness& game) {
    int n = 0;
    for (const eng::LogEntry& e : game.log().entries)
        if (e.message.find("days after the device's date") != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(DailyReset, FirstStartResetsAndStoresTheDate) {
    GameHarness game;
    // The harness clock starts on 1 January 2026, which the keys and dates in these tests rely on.
    ASSERT_TRUE(game.RunToGameScene());
    ExpectReset(game, 20260101);
}

TEST(DailyReset, OnlyAStartOnAnotherDateResets) {
    struct Case {
        const char* what;
        eng::DateTime secondStart;
        bool resets;
    };
    // The third and fourth cases share the day of the month with the first start, and the fourth
    // the month too. They would fail if less than the full date were compared.
    const Case cases[] = {
        {"later the same day", {2026, 1, 1, 23, 59, 0}, false},
        {"the next day", {2026, 1, 2, 0, 0, 5}, true},
        {"the same day of the month, a month later", {2026, 2, 1, 12, 0, 0}, true},
        {"the same day and month, a year later", {2027, 1, 1, 12, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        ASSERT_TRUE(game.RunToGameScene());
        SpendTheDay(game);
        // The date is looked at during start-up, so the clock must be moved before the restart.
        game.SetClock(c.secondStart);
        game.Restart();
        ASSERT_TRUE(game.RunToGameScene());
        if (c.resets)
            ExpectReset(game, c.secondStart.DateKey());
        else
            ExpectSpent(game);
    }
}

TEST(DailyReset, AnOldDayOfMonthValueCountsAsAnotherDay) {
    GameHarness game;
    ASSERT_TRUE(game.RunToGameScene());
    SpendTheDay(game);
    game.SetSavedInt("nowDayTime", 1);  // an old save: the day of the month only, today's
    game.Restart();
    ASSERT_TRUE(game.RunToGameScene());
    // The clock has not moved, yet the stored 1 is not equal to 20260101, so this start resets and
    // stores the full key.
    ExpectReset(game, 20260101);
}

TEST(DailyReset, RunsAtStartUpOnlyNotWhenTheDateTurnsDuringPlay) {
    GameHarness game;
    ASSERT_TRUE(game.RunToGameScene());
    SpendTheDay(game);
    game.SetClock({2026, 1, 2, 0, 0, 1});
    game.Away(60);
    game.RunSeconds(1);
    ExpectSpent(game);
    // The stored day is unchanged as well, so the new date is still there for the next start to
    // find.
    EXPECT_EQ(game.SavedInt("nowDayTime"), 20260101);
}

TEST(DailyReset, AClockMovedBackAndForthPaysEachDateOnce) {
    GameHarness game;
    ASSERT_TRUE(game.RunToGameScene());
    game.SetClock({2026, 1, 2, 9, 0, 0});
    game.Restart();
    ASSERT_TRUE(game.RunToGameScene());
    ExpectReset(game, 20260102);
    // Spent once for the whole loop: the steps before the last must leave these values alone, and
    // the last one resets them.
    SpendTheDay(game);
    struct Step {
        const char* what;
        eng::DateTime start;
        bool resets;
    };
    // From 2 January back to 26 December is exactly seven days, the furthest the clock can go back
    // with the stored day kept.
    const Step steps[] = {
        {"back a day", {2026, 1, 1, 9, 0, 0}, false},
        {"forward again to the same date", {2026, 1, 2, 10, 0, 0}, false},
        {"back a week", {2025, 12, 26, 10, 0, 0}, false},
        {"the next date", {2026, 1, 3, 8, 0, 0}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        game.SetClock(s.start);
        game.Restart();
        ASSERT_TRUE(game.RunToGameScene());
        if (s.resets) {
            ExpectReset(game, s.start.DateKey());
        } else {
            ExpectSpent(game);
            // With the clock behind, the stored day stays and serves as today, so coming back to 2
            // January is no new date.
            EXPECT_EQ(game.SavedInt("nowDayTime"), 20260102);
            // Every once-a-day count reads the same day.
            EXPECT_EQ(GameDay::Today(), 20260102);
            EXPECT_EQ(GameDay::TodayText(), "2026/1/2");
            EXPECT_FALSE(GameDay::IsNewDay(std::string_view("2026/1/2")));
            // The comparison is with the game's day, not the device's date: 1 January counts as
            // another day even in the step where the device shows it. Text that is no date counts
            // as new too.
            EXPECT_TRUE(GameDay::IsNewDay(std::string_view("2026/1/1")));
            EXPECT_TRUE(GameDay::IsNewDay(std::string_view("not a date")));
        }
    }
}

// A stored day more than a week ahead of the device's date is a clock error: the day moves back to the
// device's date without a reset (the dropped day is set aside), so one start in 2100 does not end daily
// play; a return to the set-aside date takes it back without a reset, so each date still pays once.
TEST(DailyReset, AStoredDayFarAheadIsAClockErrorAndEachDateStillPaysOnce) {
    GameHarness game;
    ASSERT_TRUE(game.RunToGameScene());
    game.SetClock({2026, 1, 2, 9, 0, 0});
    game.Restart();
    ASSERT_TRUE(game.RunToGameScene());
    SpendTheDay(game);
    struct Step {
        const char* what;
        eng::DateTime start;
        bool resets;
        int dayKey;
        bool warns;
    };
    // The steps build on each other. 25 December is eight days before 2 January, so the day moves
    // back and 2 January is set aside; returning there takes it back without a reset. 2100 is new
    // once and resets, then is set aside in turn, so the second visit pays nothing. From 3
    // January, 27 December is only seven days back, and the stored day stays.
    const Step steps[] = {
        {"eight days back: a clock error", {2025, 12, 25, 9, 0, 0}, false, 20251225, true},
        {"forward to the set-aside date", {2026, 1, 2, 10, 0, 0}, false, 20260102, false},
        {"2100", {2100, 1, 1, 8, 0, 0}, true, 21000101, false},
        {"back from 2100", {2026, 1, 2, 11, 0, 0}, false, 20260102, true},
        {"2100 again", {2100, 1, 1, 9, 0, 0}, false, 21000101, false},
        {"back again", {2026, 1, 2, 12, 0, 0}, false, 20260102, true},
        {"the next date", {2026, 1, 3, 8, 0, 0}, true, 20260103, false},
        {"a week back from there", {2025, 12, 27, 8, 0, 0}, false, 20260103, false},
    };
    int warnings = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        game.SetClock(s.start);
        game.Restart();
        ASSERT_TRUE(game.RunToGameScene());
        if (s.resets) {
            ExpectReset(game, s.dayKey);
            // Spent again after a reset, so that the next step starts from values in which a reset
            // would show.
            SpendTheDay(game);
        } else {
            ExpectSpent(game);
        }
        EXPECT_EQ(game.SavedInt("nowDayTime"), s.dayKey);
        EXPECT_EQ(GameDay::Today(), s.dayKey);
        // The log keeps growing over the restarts, so each step is judged by the increase since
        // the one before.
        const int said = ClockWarnings(game);
        EXPECT_EQ(said - warnings, s.warns ? 1 : 0) << "one warning for each start with a clock error";
        warnings = said;
    }
}

TEST(GameDay, ACountDatedFarAheadOfTodayStartsAgain) {
    GameHarness game;
    ASSERT_TRUE(game.RunToGameScene());  // 2026-01-01
    // Today is 1 January. A count dated up to seven days ahead still belongs to today (8 January),
    // and eight days ahead starts again (9 January). An earlier date is new however close it is,
    // and 9999/99/99 is no date at all.
    const std::pair<const char*, bool> cases[] = {
        {"2026/1/1", false}, {"2025/12/31", true}, {"2026/1/8", false},
        {"2026/1/9", true},  {"2100/1/1", true},   {"9999/99/99", true},
    };
    for (const auto& [day, isNew] : cases) EXPECT_EQ(GameDay::IsNewDay(std::string_view(day)), isNew) << day;
    // The overload for number keys follows the same rule as the one for text.
    EXPECT_TRUE(GameDay::IsNewDay(99999999)) << "a day key that is no date";
}
