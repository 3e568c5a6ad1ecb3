// Screens as a player meets them late in a game, played by the built game headless: each script reaches its
// screens on a prepared save and shoots them (the shots are what the layout is judged by), and the save is
// read back where the screen changes something.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// The game stores its entries under names with this prefix, so a test that opens the save itself
// has to put it in front of each name it reads or writes.
constexpr const char* kPrefix = "Project_x";
// Every run on one morning, some 38 hours before the prepared arena ends.
constexpr const char* kClock = " --clock '2026-12-26 10:00:00'";

// One save entry. The alternative held by the variant picks the typed setter, so 1 is stored as an
// int and 500.f as a float. Flags are not ints here: they are the strings "True" and "False".
struct Key {
    std::string name;
    std::variant<int, float, std::string> value;
};

// Gives each test its own directory for the save, the boot script and the shots. The steps build
// on each other: PrepareLateGame makes and fills the save, Play runs a script on it, and only then
// can ExpectShots and Saved look at the results.
class ScreensScript : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side apart. A parameterized test's
        // name contains a slash, as in AreReachedAndShot/Strengthen, so the path can be nested and
        // needs create_directories below.
        dir = fs::temp_directory_path() / ("idle_screens_script_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Shots left over under the same path would let ExpectShots pass without the screen being
        // reached.
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = dir / "save.db";
    }
    void TearDown() override {
        // A failed test keeps its shots and its save for inspection. Setting IDLE_KEEP_SHOTS keeps
        // them after a pass too, whatever its value.
        if (!HasFailure() && !std::getenv("IDLE_KEEP_SHOTS")) fs::remove_all(dir);
    }

    // A first start makes the save; then it is prepared as a late game: past the story and every tutorial
    // segment, every feature unlocked, ten businesses at level 30, plenty of gold and diamonds and every
    // achievement marked reached (their popups would cover the screens), then the case's own keys.
    void PrepareLateGame(const std::vector<Key>& extra) {
        // The script has to end in quit: RunGame's result is checked below, and the save is opened
        // only after that run.
        std::ofstream(dir / "boot.txt") << "wait 8\nquit\n";
        std::string err;
        ASSERT_EQ(testfiles::RunGame(
                      IDLEGAME_EXE, dir,
                      std::string(kClock) + " --save '" + save.string() + "' --script boot.txt", err),
                  0)
            << err;
        auto store = eng::PrefStore::OpenFile(save.string());
        // Writes one entry under its prefixed name. With int and float ruled out, string is the
        // one alternative left for std::get.
        auto set = [&store](const Key& k) {
            const std::string key = kPrefix + k.name;
            if (const int* i = std::get_if<int>(&k.value))
                store->SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&k.value))
                store->SetFloat(key, *f);
            else
                store->SetString(key, std::get<std::string>(k.value));
        };
        // An array is stored as its length under the plain name and one entry per index after it:
        // goldFloatArray holds 2, followed by goldFloatArray0 and goldFloatArray1.
        std::vector<Key> keys = {{"story", 1},
                                 {"guide", 608},
                                 {"guide101Bool", std::string("True")},
                                 {"guide201Bool", std::string("True")},
                                 {"guide301Bool", std::string("True")},
                                 {"diamond", 5000},
                                 {"goldFloatArray", 2},
                                 {"goldFloatArray0", 500.f},
                                 {"goldFloatArray1", 5.f}};
        for (int id : {0, 1, 2, 3, 4, 100, 101}) keys.push_back({"funcUnlock_" + std::to_string(id), 1});
        for (int row = 0; row < 30; ++row) keys.push_back({"achievement_level_" + std::to_string(row), 1});
        for (int i = 0; i < 10; ++i) keys.push_back({"profitItemLv_" + std::to_string(i), 30});
        for (const Key& k : keys) set(k);
        // The case's own keys go last, so a name that also occurs in the common list ends up with
        // the case's value.
        for (const Key& k : extra) set(k);
        store->Commit();
    }
    // Runs a script from the source tree on the prepared save. The clock and the seed are the same
    // for each run, which keeps times and random draws comparable between runs. The options after
    // extra bring their own leading space.
    void Play(const std::string& script, const std::string& extra = "") {
        std::string err;
        ASSERT_EQ(testfiles::RunGame(IDLEGAME_EXE, dir,
                                     extra + kClock + " --seed 5 --save '" + save.string() + "' --script '" +
                                         IDLE_SOURCE_DIR + "/tests/game/screens/" + script + "'",
                                     err),
                  0)
            << err;
        // An exit code of 0 is not enough: an error logged along the way fails the test as well.
        EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    }
    // Uses EXPECT rather than ASSERT, so one run reports each missing shot by name.
    void ExpectShots(const std::vector<std::string>& shots) {
        for (const std::string& shot : shots) EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    }
    // Opens the file anew, so the values are those the finished game left behind.
    std::unique_ptr<eng::PrefStore> Saved() { return eng::PrefStore::OpenFile(save.string()); }

    fs::path dir, save;
};

// One script run: the keys are added to the late-game save and the shots are file names inside the
// test's directory. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct ScreenCase {
    const char* name;
    const char* script;
    std::vector<Key> keys;
    std::vector<std::string> shots;
};

// Sets the twenty flags invest_0Bool to invest_19Bool.
std::vector<Key> EarlyUpgradesBought() {
    std::vector<Key> keys;
    for (int id = 0; id < 20; ++id)
        keys.push_back({"invest_" + std::to_string(id) + "Bool", std::string("True")});
    return keys;
}

// A ranking already drawn, the player 28th among rivals of seven-digit powers.
std::vector<Key> ArenaRanking() {
    // The player's rank counts from 0, so 27 stands for place 28. Both array lengths must match
    // the loop below.
    std::vector<Key> keys = {{"ECompetitionRankInitBool", std::string("True")},
                             {"ECompetitionPlayerRank", 27},
                             {"ECompetitionNameArrayIntArray", 30},
                             {"ECompetitionLevelArrayIntArray", 30},
                             {"arenaHasSignUpBool", std::string("True")},
                             {"arenaHasBeginBool", std::string("True")},
                             {"arenaOverTime", std::string("1798416000")}};  // 2026-12-28 00:00 UTC
    // The levels rise by 1000 per entry, from 1065402 to 1094402, so no two are equal.
    for (int i = 0; i < 30; ++i) {
        keys.push_back({"ECompetitionNameArrayIntArray" + std::to_string(i), i});
        keys.push_back({"ECompetitionLevelArrayIntArray" + std::to_string(i), 1065402 + i * 1000});
    }
    return keys;
}

// Works on its own copy of keys and appends more at the end. As PrepareLateGame writes in list
// order, an entry from more wins over an earlier one of the same name.
std::vector<Key> With(std::vector<Key> keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

class Screens : public ScreensScript, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(Screens, AreReachedAndShot) {
    const ScreenCase& c = GetParam();
    PrepareLateGame(c.keys);
    Play(c.script);
    ExpectShots(c.shots);
}

// The two gift.txt cases differ only in their keys. Their shots share a file name without
// clashing, since each case has its own directory.
INSTANTIATE_TEST_SUITE_P(
    LateGame, Screens,
    ::testing::Values(
        ScreenCase{"Strengthen", "gift.txt", {}, {"strengthen.png"}},
        ScreenCase{"StrengthenWithBuyAll", "gift.txt", EarlyUpgradesBought(), {"strengthen.png"}},
        ScreenCase{"ChestsUsedUpAndLuxury",
                   "shop.txt",
                   {{"commonTCCount", 5}},
                   {"chests.png", "chests_luxury_deal.png", "chests_luxury_turned.png"}},
        ScreenCase{"CommonChestReward", "common_chest.txt", {}, {"reward_cards.png", "main.png"}},
        ScreenCase{"ArenaSignUp", "arena_signup.txt", {}, {"arena_signup.png", "arena_signed_up.png"}},
        ScreenCase{"ArenaRanking", "arena_ranking.txt", ArenaRanking(), {"arena_ranking.png"}},
        ScreenCase{"Bounty",
                   "bounty.txt",
                   {},
                   {"bounty_board.png", "bounty_detail.png", "boss_battle.png", "boss_mid_fight.png"}},
        ScreenCase{"LevelBattle",
                   "level_battle.txt",
                   {{"level", 93}},
                   {"level_map.png", "level_battle.png", "level_mid_fight.png"}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The ranking save with the arena marked as over, so the script finds a reward to collect.
TEST_F(ScreensScript, TheArenaRewardShowsTheDiamondsThenTheGold) {
    PrepareLateGame(With(ArenaRanking(), {{"arenaHasOverBool", std::string("True")}}));
    Play("arena_over.txt");
    ExpectShots({"arena_over.png", "arena_reward_diamonds.png", "arena_reward_gold.png"});
    auto store = Saved();
    // The save starts with 5000 diamonds, so one payment gives 5050 and a second would give 5100.
    // The flag going back to False below shows that the reward was taken.
    EXPECT_EQ(store->GetInt(std::string(kPrefix) + "diamond"), 5000 + 50) << "rank 28 pays 50 diamonds, once";
    EXPECT_EQ(store->GetString(std::string(kPrefix) + "arenaHasOverBool"), "False");
}

}  // namespace
