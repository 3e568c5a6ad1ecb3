// The arena's state on a store of its own, without the game: the draw, the stored ranking, the settlement of a
// challenge, the hourly growth and the hearts.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "battles/arena/ArenaRules.h"
#include "battles/arena/ArenaState.h"
#include "engine/prefs/PrefStore.h"
#include "framework/foundations/LocalData.h"

namespace {

// Checks the arena's rules directly, with no game running. Each test gets a state with fixed draws
// and an in-memory store installed as the current one. A test loads or edits a ranking, calls
// Challenge, Settle, Grow or CheckMoments, then compares the state's fields with what was saved
// under its keys. The hearts and the begin and end moments are reached through static calls and
// live in the store alone, so they must be set up there, and they outlast a single ArenaState
// object.
class ArenaStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is installed as a raw pointer while the fixture keeps ownership, so this has
        // to come before the first LocalData call of the test.
        eng::PrefStore::SetCurrent(store.get());
        state.nameArr.resize(30);
        // The ids run from 100 to 129 without repeats, so a name that occurs twice in a ranking
        // can only come from the draw.
        std::iota(state.nameArr.begin(), state.nameArr.end(), 100);
        // Draws fixed at the low end of every range and the first index, unless a test says otherwise.
        state.drawRange = [](float lo, float) { return lo; };
        // With index 0 for every draw, 29 different names come out only if a drawn name is not
        // offered again.
        state.drawIndex = [](int) { return 0; };
    }
    // Runs before the fixture's members are destroyed, so the current store is cleared while the
    // object it points to still exists.
    void TearDown() override { eng::PrefStore::SetCurrent(nullptr); }
    // A drawn ranking for a player of `power`, with rows of the given powers from rank 1 on.
    void Rows(int power, const std::vector<int>& powers) {
        // Load has to come first, because it fills the rows that the loop then overwrites. Only
        // column 1, the power, changes, and only in memory; the list may hold at most 30 powers.
        state.Load(power);
        for (size_t i = 0; i < powers.size(); ++i) state.rankArray[i][1] = powers[i];
    }

    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::InMemory();
    ArenaState state;
};

TEST_F(ArenaStateTest, AFirstLoadDrawsThirtyRowsWithThePlayerAtTheBottomAndStoresThem) {
    state.drawRange = [](float lo, float hi) { return (lo + hi) / 2; };
    state.Load(1000);
    ASSERT_EQ(state.rankArray.size(), 30u);
    EXPECT_EQ(state.playerRank, 29);
    EXPECT_EQ(state.rankArray[29][1], 1000);
    // A set drops duplicates, so its size reaches 29 only if the 29 rivals all have different
    // names.
    std::set<int> names;
    for (int i = 0; i < 29; ++i) {
        names.insert(state.rankArray[i][0]);
        EXPECT_EQ(state.rankArray[i][1], 1650) << "1000 x 1.65";
    }
    EXPECT_EQ(names.size(), 29u);
    EXPECT_TRUE(LocalData::GetBool("ECompetitionRankInit"));
    EXPECT_EQ(LocalData::GetIntArray("ECompetitionLevelArray").size(), 30u);

    // Another run reads the stored rows and the player's row back.
    LocalData::SetInt("ECompetitionPlayerRank", 12);
    ArenaState again;
    // The power 5 differs from the first run's 1000, so a fresh draw would give other rows.
    // Likewise the stored rank 12 differs from the 29 that a draw would set.
    again.Load(5);
    EXPECT_EQ(again.rankArray, state.rankArray);
    EXPECT_EQ(again.playerRank, 12);
}

TEST_F(ArenaStateTest, ACutStoredRankingIsDrawnAgain) {
    // The flag says a ranking exists, but the arrays hold 3 rows. Load must go by the length as
    // well, or later code would index past the end.
    LocalData::SetBool("ECompetitionRankInit", true);
    LocalData::SetIntArray("ECompetitionNameArray", std::vector<int>{1, 2, 3});
    LocalData::SetIntArray("ECompetitionLevelArray", std::vector<int>{1, 2, 3});
    state.Load(400);
    EXPECT_EQ(state.rankArray.size(), 30u);
    EXPECT_EQ(state.playerRank, 29);
}

TEST_F(ArenaStateTest, ChallengesAreSettledByDistanceAndPower) {
    struct Case {
        const char* what;
        int index;     // the row challenged (the player is at 29)
        int rowPower;  // its power; the player's is 1000
        float draw;    // the settlement's draw
        bool accepted, settled, won;
        int rankAfter;
        int heartsAfter;  // from 5
    };
    // The player stands at row 29 with power 1000. Rows 27 and 28 are near enough to be settled
    // and cost a heart; row 20 is accepted but leaves rank and hearts alone. Against the stronger
    // 1050, a draw of 0.1 wins and 0.9 loses.
    const Case cases[] = {
        {"a weaker row two above is taken", 27, 900, 0.99f, true, true, true, 27, 4},
        {"a stronger row one above beaten by the draw", 28, 1050, 0.1f, true, true, true, 28, 4},
        {"a stronger row one above that holds", 28, 1050, 0.9f, true, true, false, 29, 4},
        {"a row far above is fought for the reward alone", 20, 500, 0.f, true, false, false, 29, 5},
        {"the player's own row", 29, 1000, 0.f, false, false, false, 29, 5},
        {"a row past the list", 30, 0, 0.f, false, false, false, 29, 5},
        {"a negative row", -1, 0, 0.f, false, false, false, 29, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store. Without this reset, Load would read back the ranking and rank
        // left by the previous case.
        LocalData::SetBool("ECompetitionRankInit", false);
        ArenaState s;
        s.nameArr = state.nameArr;
        s.drawIndex = [](int) { return 0; };
        // The settlement's draw is told apart by its range of 0 to 1; a draw from another range
        // gets its low end, as in the fixture.
        s.drawRange = [&c](float lo, float hi) { return lo == 0.f && hi == 1.f ? c.draw : lo; };
        s.Load(1000);
        if (c.index >= 0 && c.index < 30 && c.index != 29) s.rankArray[c.index][1] = c.rowPower;
        // A copy, taken before Settle moves the rows. Row 0 stands in for an index outside the
        // list, so that nothing is read out of bounds; the value is compared only after a win.
        const auto rival = s.rankArray[c.index >= 0 && c.index < 30 ? c.index : 0];
        ArenaState::SetHearts(5);
        const ArenaState::Fight fight = s.Challenge(c.index, 10);
        EXPECT_EQ(fight.accepted, c.accepted);
        // Settle is called only for an accepted challenge. A refused one is checked against a
        // default Settlement, with neither flag set.
        const ArenaState::Settlement result = fight.accepted ? s.Settle(c.index) : ArenaState::Settlement{};
        EXPECT_EQ(result.settled, c.settled);
        EXPECT_EQ(result.won, c.won);
        EXPECT_EQ(s.playerRank, c.rankAfter);
        EXPECT_EQ(LocalData::GetInt("ECompetitionPlayerRank"), c.rankAfter);
        EXPECT_EQ(ArenaState::Hearts(), c.heartsAfter);
        EXPECT_EQ(LocalData::GetInt("tradeWarHeart"), c.heartsAfter);
        if (c.won) {
            EXPECT_EQ(s.rankArray[29], rival) << "the rival moved into the player's old row";
        }
    }
}

TEST_F(ArenaStateTest, AChallengeWithoutHeartsIsRefusedAndNeverGoesNegative) {
    Rows(1000, {});
    for (int hearts : {0, -3}) {
        ArenaState::SetHearts(hearts);
        EXPECT_FALSE(state.Challenge(28, 10).accepted);
        EXPECT_EQ(ArenaState::Hearts(), 0);
    }
}

TEST_F(ArenaStateTest, TheRivalsTeamAndAwardFollowTheRow) {
    Rows(1000, {});
    // A round power for the rival, against which the sum of the five role powers is compared
    // exactly: the split may not lose a point to rounding.
    state.rankArray[28][1] = 1000;
    ArenaState::SetHearts(3);
    const ArenaState::Fight above = state.Challenge(28, 10);
    EXPECT_EQ(above.enemy.playerRank, 29);
    EXPECT_EQ(above.enemy.enemyRank, 28);
    int sum = 0;
    for (int p : above.enemy.enemyPowerArray) sum += p;
    EXPECT_EQ(sum, 1000) << "the five roles make the row's power";
    EXPECT_EQ(above.enemy.award[1], ArenaState::kAwardAbove);
    // Moves the player to the top row, so row 5 now lies below and pays the other award.
    state.PlayerWins(0);
    EXPECT_EQ(state.Challenge(5, 10).enemy.award[1], ArenaState::kAwardBelow);
}

TEST_F(ArenaStateTest, RowsGrowOncePerWholeHourUpToTheEnd) {
    const int64_t start = 1'800'000'000;
    // Moments are stored as decimal strings of seconds. The end lies 100 hours after the start.
    LocalData::SetString("arenaOverTime", std::to_string(start + 100 * 3600));
    Rows(1000, {1000});
    EXPECT_FALSE(state.Grow(start)) << "the first check only stores the moment";
    EXPECT_FALSE(state.Grow(start + 3599));
    EXPECT_EQ(state.rankArray[0][1], 1000);
    // Two hours and five seconds count as two whole hours: 1000 becomes 1100, then 1210.
    EXPECT_TRUE(state.Grow(start + 2 * 3600 + 5));
    EXPECT_EQ(state.rankArray[0][1], 1210) << "two hours of x1.1";
    // An absence past the end grows only up to the end, and at most three days.
    EXPECT_TRUE(state.Grow(start + 1000 * 3600));
    // The stored moment stops at the end, not at the time of the call, so the check at 2000 hours
    // finds no hour left to grow.
    EXPECT_EQ(ArenaState::StoredMoment("arenaDiffTime"), start + 100 * 3600);
    EXPECT_FALSE(state.Grow(start + 2000 * 3600));
}

TEST_F(ArenaStateTest, TheMomentsAreMarkedOnceEach) {
    const int64_t begin = 1'800'000'000, end = begin + 3 * ArenaRules::kDay;
    LocalData::SetString("ECompetitionBeginTime", std::to_string(begin));
    LocalData::SetString("arenaOverTime", std::to_string(end));
    // Both moments have been reached here, so only the missing sign-up holds the mark back.
    EXPECT_FALSE(ArenaState::CheckMoments(end).begun) << "nothing before the sign-up";
    LocalData::SetBool("arenaHasSignUp", true);
    EXPECT_FALSE(ArenaState::CheckMoments(begin - 1).begun);
    // The begin moment itself counts as reached, while one second earlier does not. The mark is
    // then stored, so the check a second later no longer reports it.
    const ArenaState::Reached first = ArenaState::CheckMoments(begin);
    EXPECT_TRUE(first.begun);
    EXPECT_FALSE(first.over);
    EXPECT_FALSE(ArenaState::CheckMoments(begin + 1).begun);
    EXPECT_EQ(ArenaState::TimeLeft(begin + 1), end - begin - 1);
    EXPECT_TRUE(ArenaState::CheckMoments(end).over);
    EXPECT_FALSE(ArenaState::CheckMoments(end + 1).over);
    // The `over` of CheckMoments reports the passing once; Over() goes on answering true
    // afterwards.
    EXPECT_TRUE(ArenaState::Over());
}

}  // namespace
