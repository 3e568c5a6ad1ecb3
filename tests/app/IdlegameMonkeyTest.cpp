// A careless player: hundreds of taps at random points of the real game, with short waits and absences, and
// the developer grant on so that purchases and unlocks happen. Whatever is tapped, the game must log no error
// and leave a consistent save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {

// The steps "guide" may hold: every row of the tutorial table, and the step after a segment's last row (where
// an ended segment leaves it).
std::set<int> GuideSteps() {
    std::set<int> rows;
    std::ifstream in(std::string(IDLE_SOURCE_DIR) + "/assets/Data/guide.json");
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("\"step\":");
        if (at != std::string::npos) rows.insert(std::stoi(line.substr(at + 7)));
    }
    std::set<int> steps = rows;
    for (int r : rows)
        if (!rows.count(r + 1)) steps.insert(r + 1);
    return steps;
}

TEST(IdlegameMonkey, RandomTapsLogNoErrorAndKeepTheSaveConsistent) {
    const fs::path dir = fs::temp_directory_path() / ("idlegame_monkey_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // A fixed seed, so a failure replays exactly.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> x(0, 1079), y(0, 1919), pick(0, 3);
    const char* waits[] = {"0.05", "0.1", "0.3", "1"};
    std::ofstream script(dir / "monkey.txt");
    script << "wait 5\n";
    for (int i = 0; i < 600; ++i) {
        script << "tapxy " << x(rng) << " " << y(rng) << "\n"
               << "wait " << waits[pick(rng)] << "\n";
        if (i % 100 == 50) script << "away 120\n";
    }
    script << "quit\n";
    script.close();

    const fs::path save = dir / "save.db", errFile = dir / "stderr.txt";
    const std::string cmd = std::string("'") + IDLEGAME_EXE + "' --headless --dev-give-money --save '" +
                            save.string() + "' --script '" + (dir / "monkey.txt").string() +
                            "' > /dev/null 2> '" + errFile.string() + "' < /dev/null";
    const int status = std::system(cmd.c_str());
    std::ostringstream err;
    err << std::ifstream(errFile).rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << err.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << err.str();
    EXPECT_EQ(err.str().find("[error]"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("runtime error"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("Sanitizer"), std::string::npos) << err.str();

    auto store = eng::PrefStore::OpenFile(save.string());
    EXPECT_EQ(store->GetInt("firstGame"), 1);
    EXPECT_EQ(store->GetInt("Project_xgoldFloatArray"), 2);
    EXPECT_GE(store->GetInt("Project_xprofitItemLv_0"), 1) << "the first business is open from the start";
    // Businesses open in order: no open item after a locked one.
    bool locked = false;
    for (int i = 0; i < 10; ++i) {
        const int lv = store->GetInt("Project_xprofitItemLv_" + std::to_string(i));
        EXPECT_GE(lv, 0);
        if (locked) {
            EXPECT_EQ(lv, 0) << "item " << i << " is open after a locked one";
        }
        if (lv == 0) locked = true;
    }
    // Random taps on the tutorial's mask are swallowed, a tap on its skip button ends it: either way the step
    // stays one the tutorial knows.
    const std::set<int> steps = GuideSteps();
    EXPECT_TRUE(steps.count(1) && steps.count(608)) << "the tutorial table is read";
    const int guide = store->GetInt("Project_xguide");
    EXPECT_TRUE(steps.count(guide)) << "\"guide\" = " << guide;
    store.reset();
    fs::remove_all(dir);
}

// The same carelessness on the bounty board and in the arena: a save past the opening story and the tutorial
// with five businesses, signed up just before the arena begins, a first challenge of the top row, then the
// two buttons tapped between bursts of random taps.
TEST(IdlegameMonkey, RandomTapsOnTheBountyBoardAndInTheArena) {
    const fs::path dir =
        fs::temp_directory_path() / ("idlegame_monkey_battles_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db", errFile = dir / "stderr.txt";
    auto run = [&](const std::string& scriptName) {
        const std::string cmd = std::string("'") + IDLEGAME_EXE +
                                "' --headless --clock '2026-12-26 11:59:00' --save '" + save.string() +
                                "' --script '" + (dir / scriptName).string() + "' > /dev/null 2> '" +
                                errFile.string() + "' < /dev/null";
        const int status = std::system(cmd.c_str());
        std::ostringstream err;
        err << std::ifstream(errFile).rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.str();
        return err.str();
    };
    std::ofstream(dir / "boot.txt") << "wait 4\nquit\n";
    run("boot.txt");
    {
        auto store = eng::PrefStore::OpenFile(save.string());
        auto set = [&store](const std::string& key, int v) { store->SetInt("Project_x" + key, v); };
        for (int i = 0; i < 10; ++i) set("profitItemLv_" + std::to_string(i), i < 5 ? 30 : 0);
        set("story", 1);
        set("guide", 608);
        for (const char* k : {"guide101", "guide201", "guide301"})
            store->SetString(std::string("Project_x") + k + "Bool", "True");
        for (int f : {0, 3, 4}) set("funcUnlock_" + std::to_string(f), 1);
        for (int i = 0; i < 30; ++i) set("achievement_level_" + std::to_string(i), 1);
        store->Commit();
    }

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, 1079), y(0, 1919), pick(0, 3);
    const char* waits[] = {"0.05", "0.1", "0.5", "2"};
    std::ofstream script(dir / "monkey.txt");
    // Signed up first, while nothing covers the buttons; the competition begins at 12:00 with the sign-up
    // panel still open, which hands over to the ranking, whose top row is challenged.
    script << "wait 4\ntapxy 280 1690\nwait 1\ntapxy 540 580\nwait 60\ntapxy 860 1502\nwait 2\n";
    for (int i = 0; i < 800; ++i) {
        // The board's and the arena's buttons on the main screen, in turn; after the arena's, the challenge
        // button of the ranking's fourth row.
        if (i % 25 == 0)
            script << (i % 50 == 0 ? "tapxy 980 1220\nwait 1\n"
                                   : "tapxy 280 1690\nwait 1\ntapxy 860 1022\nwait 1\n");
        if (i == 300) script << "away 3700\n";
        script << "tapxy " << x(rng) << " " << y(rng) << "\n"
               << "wait " << waits[pick(rng)] << "\n";
    }
    script << "quit\n";
    script.close();
    const std::string err = run("monkey.txt");
    EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;

    auto store = eng::PrefStore::OpenFile(save.string());
    auto get = [&store](const std::string& key) { return store->GetInt("Project_x" + key); };
    for (int id = 0; id < 10; ++id) {
        const int hp = get("wanted_" + std::to_string(id) + "_hp");
        EXPECT_GE(hp, 0) << id;
        if (get("wantedDeath_" + std::to_string(id)) == 1) {
            EXPECT_EQ(hp, 0) << id;
        }
    }
    EXPECT_GE(get("arenaHeart"), 0);
    EXPECT_LE(get("arenaHeart"), 10);
    EXPECT_GE(get("ECompetitionPlayerRank"), 0);
    EXPECT_LE(get("ECompetitionPlayerRank"), 29);
    // The fixed seed reaches both screens: a bounty challenged, a ranking drawn.
    EXPECT_GE(get("wantedCount"), 1) << "no bounty was challenged";
    EXPECT_EQ(store->GetString("Project_xECompetitionRankInitBool"), "True") << "no ranking was drawn";
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
