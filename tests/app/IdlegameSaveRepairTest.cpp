// The built idlegame on saved games edited as a player with a database tool would edit them: every value a
// feature reads set past its range, past its store type, non-finite or of another type. Every start plays on
// with the value repaired and saved so (a file that is no save of this game is refused: IdlegameSaveTest).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "framework/foundations/LocalData.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Saved ints that features read at start-up and in play as levels, counts, cool-downs, indices and ranks.
const char* const kIntKeys[] = {
    "awake_0_Level",
    "awake_3_Level",
    "profitItemLv_0",
    "profitItemLv_3",
    "level",
    "diamond",
    "totalDiamond",
    "ads",
    "commonTCCoolingTime",
    "commonTCCount",
    "luxuryTCCount",
    "incomeCoolingTime",
    "wantedCount",
    "arenaHeart",
    "finishTargets",
    "transmigrationCount",
    "onlineTime",
    "mainTaskIndex",
    "achievement_level_0",
    "dailyTaskMolecule_0",
};
// Saved ints only moved when their event comes (a gain, a purchase, a win): edited as well, so that no start
// trips over them, but read only by that event.
const char* const kEventCounterKeys[] = {
    "profitItemExtraPower_0", "flyBoxReceiveCount",  "signUpCount",         "transmigrationCountDay",
    "investmentCount",        "wantedCompleteCount", "achievement_value_0", "ECompetitionPlayerRank"};
// Saved big numbers (two floats each).
const char* const kBigNumKeys[] = {"gold",
                                   "totalGold",
                                   "honor",
                                   "transmigrationGold",
                                   "transmigrationTotalRate",
                                   "profitItemExtraProduct_0",
                                   "profitItemUpLvCost_0",
                                   "promotionBuffCount"};
// Saved moments and names.
const char* const kStringKeys[] = {"offlineTime", "loginTime",     "transmigrationTime",
                                   "wantedTime",  "arenaDiffTime", "playerName"};

// Works on real save files. PlayedSave plays a game to get one, Exec then edits its rows while the
// game is not running, and Run starts the game on the result. err holds the output of the latest
// run, which is why failed checks print it.
class IdlegameSaveRepair : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name has no test name in it: tests of one process run one after another, and each
        // SetUp empties the folder.
        dir = fs::temp_directory_path() / ("idlegame_repair_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The clock is the moment the run starts at, so successive runs on one save must be given
    // later times to look like a game that is resumed. The result is the exit code.
    int Run(const fs::path& save, const std::string& clock, int seconds) {
        return testfiles::RunGame(
            IDLEGAME_EXE, dir,
            "--save '" + save.string() + "' --clock '" + clock + "' --seconds " + std::to_string(seconds),
            err);
    }

    // A save past the opening story and the tutorial with every feature unlocked, so every panel reads its
    // keys at start-up.
    fs::path PlayedSave() {
        const fs::path save = dir / "played.db";
        // The first start creates the store with the game's own starting values; the rows set
        // below are laid over them.
        EXPECT_EQ(Run(save, "2027-01-10 10:00:00", 5), 0) << err;
        {
            // The block ends the store's life before the next run opens the same file.
            auto store = eng::PrefStore::OpenFile(save.string());
            store->SetInt("Project_xstory", 1);
            store->SetInt("Project_xguide", 608);
            // Flags are kept as the string "True" under a key ending in Bool, unlike the ints
            // around them.
            for (const char* flag : {"guide101", "guide201", "guide301"})
                store->SetString(std::string("Project_x") + flag + "Bool", "True");
            for (int i = 0; i <= 4; ++i) store->SetInt("Project_xfuncUnlock_" + std::to_string(i), 1);
            store->Commit();
        }
        // The first run began at 10:00:00 and lasted 5 s, so a start at 10:00:10 does not turn
        // time back. Playing on lets the game save its own state with everything unlocked before
        // any row is damaged.
        EXPECT_EQ(Run(save, "2027-01-10 10:00:10", 10), 0) << err;
        return save;
    }

    // ASSERT needs a void function and leaves only this one, so a caller that must stop has to
    // check for the failure itself.
    static void Exec(const fs::path& save, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        // The message is null on success and belongs to SQLite, so it is copied before being
        // freed. The handle is closed before the result is asserted, because a failing ASSERT
        // returns at once and would leave it open.
        const std::string what = message ? message : "";
        sqlite3_free(message);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << what << " in " << sql;
    }

    fs::path dir;
    std::string err;
};

// One row as a database tool writes it: the key under the game's prefix, its type and an SQL value.
std::string Row(const std::string& key, const char* type, const std::string& value) {
    // The value goes in as SQL text: strings bring their own quotes, while NULL or 9e999 can be
    // written as they are. OR REPLACE overwrites the key's row or adds a missing one. Nothing ties
    // the type to the value, which the wrong-type case relies on.
    return "INSERT OR REPLACE INTO prefs VALUES('Project_x" + key + "', '" + type + "', " + value + ");";
}

// Takes text rather than an int, so that 2147483648 can be written too. Both lists are edited, but
// the range check reads only kIntKeys.
std::string IntsAs(const std::string& value) {
    std::string sql;
    for (const char* k : kIntKeys) sql += Row(k, "int", value);
    for (const char* k : kEventCounterKeys) sql += Row(k, "int", value);
    return sql;
}

// A big number is stored as an array of floats: for gold, goldFloatArray holds the length 2,
// goldFloatArray0 the mantissa and goldFloatArray1 the weight. The length is kept right here, so
// only the two numbers are bad.
std::string BigNumsAs(const std::string& mantissa, const std::string& weight) {
    std::string sql;
    for (const char* k : kBigNumKeys) {
        sql += Row(std::string(k) + "FloatArray", "int", "2");
        sql += Row(std::string(k) + "FloatArray0", "float", mantissa);
        sql += Row(std::string(k) + "FloatArray1", "float", weight);
    }
    // This key holds a single float instead of a pair, so it gets the mantissa alone.
    return sql + Row("profitItemExtraProductAccel_0", "float", mantissa);
}

TEST_F(IdlegameSaveRepair, EveryEditedValueIsRepairedAndThePlayGoesOn) {
    const fs::path played = PlayedSave();
    // The EXPECTs in PlayedSave do not stop the test, and without a good save to start from the
    // cases would prove nothing.
    ASSERT_FALSE(HasFailure());
    std::string strings, wrongTypes;
    for (const char* k : kStringKeys) strings += Row(k, "string", "''");
    for (const char* k : kIntKeys) wrongTypes += Row(k, "int", "''");
    // Without quotes 12 is a number, written into a row that claims to be a string.
    for (const char* k : kStringKeys) wrongTypes += Row(k, "string", "12");

    using Check = std::function<void(eng::PrefStore&)>;
    const auto intsWithin = [](int lowest) {
        // lowest is captured by value, because the returned check runs long after this call has
        // ended.
        return [lowest](eng::PrefStore& s) {
            for (const char* k : kIntKeys) {
                const int v = s.GetInt(std::string("Project_x") + k);
                EXPECT_GE(v, lowest) << k;
                // A counter cut to kCountLimit at the start can still gain the 30 seconds that the
                // run lasts; 60 leaves some room.
                EXPECT_LE(v, LocalData::kCountLimit + 60) << k << " (seconds played count on)";
            }
        };
    };
    const auto bigNumsShown = [](eng::PrefStore& s) {
        for (const char* k : kBigNumKeys) {
            const std::string base = std::string("Project_x") + k + "FloatArray";
            // The fallback -1 lies outside both ranges, so a missing row fails as well.
            const float m = s.GetFloat(base + "0", -1), w = s.GetFloat(base + "1", -1);
            EXPECT_TRUE(std::isfinite(m) && m >= 0 && m < 1000) << k << " " << m;
            EXPECT_TRUE(w >= 0 && w <= 150 && w == std::trunc(w)) << k << " " << w;
        }
    };
    // An empty check means that the case is judged by its exit codes, its output and the gold
    // limit alone.
    struct Case {
        const char* what;
        std::string sql;
        Check check;
    };
    // The numbers sit just past a limit of their type. 2147483648 is INT_MAX + 1 and fits SQLite's
    // 64-bit integers but no int; 1e308 fits a double but not a float, which ends near 3.4e38;
    // 9e999 is too large even for a double, so SQLite reads it as infinity. SQLite has no NaN and
    // keeps NULL in its place.
    const Case cases[] = {
        {"negative", IntsAs("-1"), intsWithin(0)},
        {"a million below zero", IntsAs("-1000000"), intsWithin(0)},
        {"INT_MIN", IntsAs(std::to_string(INT_MIN)), intsWithin(0)},
        {"INT_MAX", IntsAs(std::to_string(INT_MAX)), intsWithin(0)},
        {"2^31, past an int", IntsAs("2147483648"), intsWithin(0)},
        {"-2^40, past an int", IntsAs("-1099511627776"), intsWithin(0)},
        {"1e308, past a float", BigNumsAs("1e308", "1e308"), bigNumsShown},
        {"a gold weight of 3.4e38", BigNumsAs("3.4e38", "3.4e38"), bigNumsShown},
        {"infinite", BigNumsAs("9e999", "9e999"), bigNumsShown},
        {"minus infinite", BigNumsAs("-9e999", "-9e999"), bigNumsShown},
        {"NaN (kept as NULL)", BigNumsAs("NULL", "NULL"), bigNumsShown},
        {"negative big numbers", BigNumsAs("-5", "2"), bigNumsShown},
        {"empty strings", strings, nullptr},
        {"moments at the ends of the calendar and of int64",
         Row("arenaHasSignUpBool", "string", "'True'") + Row("arenaHasBeginBool", "string", "'True'") +
             Row("ECompetitionBeginTime", "string", "'-9223372036854775808'") +
             Row("arenaOverTime", "string", "'9223372036854775807'") +
             Row("arenaDiffTime", "string", "'-9223372036854775808'") +
             Row("offlineTime", "string", "'1/1/1 0:00:00'") +
             Row("loginTime", "string", "'9999/12/31 23:59:59'") +
             Row("transmigrationTime", "string", "'9999/12/31 23:59:59'") +
             Row("wantedTime", "string", "'0/0/0'"),
         nullptr},
        {"values of another type", wrongTypes,
         [](eng::PrefStore& s) {
             for (const char* k : kIntKeys) {
                 const auto v = s.Get(std::string("Project_x") + k);
                 // No value at all is accepted too; what must not remain is a value of another
                 // type.
                 EXPECT_TRUE(!v || std::holds_alternative<int>(*v)) << k;
             }
         }},
        {"garbage card arrays",
         Row("TCHavePropIdArrayIntArray", "int", "4") + Row("TCHavePropIdArrayIntArray0", "int", "99999") +
             Row("TCHavePropIdArrayIntArray1", "int", "-5") + Row("TCHavePropIdArrayIntArray2", "int", "0") +
             Row("TCHavePropIdArrayIntArray3", "int", "0") + Row("TCHavePropCountArrayIntArray", "int", "4") +
             Row("TCHavePropCountArrayIntArray0", "int", "3") +
             Row("TCHavePropCountArrayIntArray1", "int", "2147483647") +
             Row("TCHavePropCountArrayIntArray2", "int", "2147483647") +
             Row("TCHavePropCountArrayIntArray3", "int", "2147483647"),
         [](eng::PrefStore& s) {
             // Four ids go in, 99999, -5, 0 and 0, and three must be left: the repeated 0 is
             // dropped, so card 0 sits at index 2, and its count of INT_MAX is cut to kCountLimit.
             EXPECT_EQ(s.GetInt("Project_xTCHavePropIdArrayIntArray"), 3) << "card 0 kept once";
             EXPECT_EQ(s.GetInt("Project_xTCHavePropIdArrayIntArray2"), 0);
             EXPECT_EQ(s.GetInt("Project_xTCHavePropCountArrayIntArray2"), LocalData::kCountLimit);
         }},
        {"garbage array lengths and ranking",
         Row("TCHavePropIdArrayIntArray", "int", "-1") +
             Row("TCHavePropCountArrayIntArray", "int", "2147483648") +
             Row("ECompetitionNameArrayIntArray", "int", "3") +
             Row("ECompetitionNameArrayIntArray0", "int", "-7") +
             Row("ECompetitionRankInitBool", "string", "'True'") +
             Row("ECompetitionLevelArrayIntArray", "int", "-1") + Row("dailyTaskId_0", "int", "99999") +
             Row("isInitDailyTaskBool", "string", "'True'"),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path save = dir / "case.db";
        // copy_file throws when the target exists. The fresh copy keeps one case's values out of
        // the next, while the slow play in PlayedSave is done only once.
        fs::remove(save);
        fs::copy_file(played, save);
        Exec(save, c.sql);
        // A minute after the last game: a short absence, then half a minute of play.
        EXPECT_EQ(Run(save, "2027-01-10 10:01:30", 30), 0) << err;
        // The undefined behaviour sanitizer by default reports and carries on, so an exit code of
        // 0 is not enough and the output is searched too.
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        auto store = eng::PrefStore::OpenFile(save.string());
        if (c.check) c.check(*store);
        // No absurd payout: half a minute of an early game stays below a million gold, unless the gold itself
        // or the levels that earn it were edited.
        const bool goldEdited = c.sql.find("Project_xgoldFloatArray") != std::string::npos ||
                                c.sql.find("Project_xprofitItemLv_") != std::string::npos;
        // The searched text includes the prefix, so totalGold does not count as gold. That leaves
        // the empty strings, the moments and the two array cases under the limit; a moment far in
        // the past must not be paid out as a huge absence.
        if (!goldEdited) {
            // The mantissa stays below 1000 and a weight of 1 stands for thousands, so the most
            // that passes is just under 1000 x 1000, a million.
            EXPECT_LE(store->GetFloat("Project_xgoldFloatArray1"), 1) << "gold weight";
        }
        // The game starts again on what it saved.
        EXPECT_EQ(Run(save, "2027-01-10 10:02:30", 2), 0) << err;
    }
}

// Goes beyond the repair at start-up: play itself then moves the repaired counters, at the very
// values where one step more could overflow an int.
TEST_F(IdlegameSaveRepair, CountersAtTheirExtremesSaturateWhenPlayMovesThem) {
    const fs::path save = PlayedSave();
    ASSERT_FALSE(HasFailure());
    // Counters that grow stand at INT_MAX, while the level, the chest count and the cool-downs
    // stand at INT_MIN. The free spin is switched off, so the wheel has to be spun for a video.
    // rewardAdsCount is written out in full because its key lacks the prefix that Row adds.
    Exec(save,
         Row("ads", "int", "2147483647") + Row("diamond", "int", "2147483647") +
             Row("totalDiamond", "int", "2147483647") + Row("level", "int", "-2147483648") +
             Row("commonTCCount", "int", "-2147483648") + Row("commonTCCoolingTime", "int", "-2147483648") +
             Row("incomeCoolingTime", "int", "-2147483648") + Row("lotteryFreeBool", "string", "'False'") +
             "INSERT OR REPLACE INTO prefs VALUES('rewardAdsCount', 'int', 2147483647);");
    // A spin of the wheel for a video, then the free common chest.
    const fs::path script = dir / "play.txt";
    // A tap on a node that is not there ends the run with an error, so each wait must be long
    // enough for the panel, the video or the spin before the next tap. Changing a wait or a node's
    // path can break every step after it.
    testfiles::WriteAll(
        script,
        "wait 6\n"
        "tap Canvas/gamePanel(Clone)/top/lotteryBtn\nwait 0.6\n"
        "tap Canvas/gamePanel(Clone)/lotteryPanel(Clone)/adBtn\nwait 8.5\n"
        "tap Canvas/rewardPanel(Clone)/confrim\nwait 1\n"
        "tap Canvas/gamePanel(Clone)/lotteryPanel(Clone)/closeBtn\nwait 0.6\n"
        "tap Canvas/gamePanel(Clone)/bottom/shop\nwait 0.6\n"
        "tap Canvas/gamePanel(Clone)/shopPanel(Clone)/treasureChestPanel(Clone)/commonBtn\nwait 0.6\n"
        "tap Canvas/rewardPanel(Clone)/confrim\nwait 1\nquit\n");
    ASSERT_EQ(testfiles::RunGame(IDLEGAME_EXE, dir,
                                 "--save '" + save.string() + "' --clock '2027-01-10 10:01:30' --script '" +
                                     script.string() + "'",
                                 err),
              0)
        << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
    auto store = eng::PrefStore::OpenFile(save.string());
    EXPECT_EQ(store->GetInt("Project_xads"), LocalData::kCountLimit) << "the video counted, saturated";
    // Unlike the counters under the prefix, this one is not cut to kCountLimit: it stays at
    // INT_MAX, where an unguarded increment would overflow.
    EXPECT_EQ(store->GetInt("rewardAdsCount"), INT_MAX);
    EXPECT_EQ(store->GetInt("Project_xdiamond"), LocalData::kCountLimit);
    EXPECT_EQ(store->GetInt("Project_xlevel"), 0);
    EXPECT_EQ(store->GetInt("Project_xcommonTCCount"), 1) << "one chest opened from the repaired 0";
    // The cool-down was edited to INT_MIN and a repair alone would not lift it above 0, so a
    // positive value shows that the tap really opened the chest. The wheel's cool-down below works
    // the same way.
    EXPECT_GT(store->GetInt("Project_xcommonTCCoolingTime"), 0) << "the chest cools down again";
    EXPECT_GT(store->GetInt("Project_xincomeCoolingTime"), 0) << "the wheel spun and cools down again";
}

}  // namespace
