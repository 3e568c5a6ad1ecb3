// The bounty and arena player scripts played by the built game headless on prepared saves, then the saves
// read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game as a separate process on a save in a temporary directory and judges it by
// its exit status, error output, screenshots and the save it leaves. SetUp makes the save with a
// short first run, Prepare edits it between runs, and Play runs a script from the source tree. The
// save file is the only state passed between the test and the game, so each store is opened after
// one run and released before the next. Keys go straight to the store here, so they need the
// prefix that Key adds.
constexpr const char* kPrefix = "Project_x";

// Runs the game in `dir` with the arguments; returns the exit status and fills err with its error output.
int RunGame(const fs::path& dir, const std::string& args, std::string& err) {
    // The game starts inside dir, so relative names such as first.txt and the screenshots resolve
    // there, and err.txt is overwritten by each run. The caller's arguments follow the defaults,
    // which lets a test pass a second --seed.
    const std::string cmd = "cd '" + dir.string() + "' && '" + IDLEGAME_EXE +
                            "' --headless --lang zh-Hans --seed 5 " + args +
                            " > /dev/null 2> err.txt < /dev/null";
    const int status = std::system(cmd.c_str());
    std::ifstream errFile(dir / "err.txt");
    std::ostringstream text;
    text << errFile.rdbuf();
    err = text.str();
    // A run that did not end by a normal exit gives -1, which fails the callers' comparison with
    // 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BossScript : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests running side by side out of each other's
        // saves.
        dir = fs::temp_directory_path() / ("idle_boss_script_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = dir / "save.db";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game reads it.
        std::ofstream(dir / "boot.txt") << "wait 4\nquit\n";
        std::string err;
        ASSERT_EQ(RunGame(dir, "--save '" + save.string() + "' --script boot.txt", err), 0) << err;
    }
    void TearDown() override {
        // Setting IDLE_KEEP_SHOTS to any value leaves the directory, with its save and
        // screenshots, for a look afterwards.
        if (!std::getenv("IDLE_KEEP_SHOTS")) fs::remove_all(dir);
    }

    // Changes the save between runs.
    void Prepare(const std::function<void(eng::PrefStore&)>& change) {
        auto store = eng::PrefStore::OpenFile(save.string());
        change(*store);
        store->Commit();
    }
    void Play(const std::string& script, const std::string& extra = "") {
        std::string err;
        // A fatal assertion leaves only Play, not the test that called it, so the caller's later
        // checks still run after a failed game.
        ASSERT_EQ(RunGame(dir,
                          extra + " --save '" + save.string() + "' --script '" + IDLE_SOURCE_DIR +
                              "/tests/battles/bossscript/" + script + "'",
                          err),
                  0)
            << err;
        // The game can log an error and still exit with 0, so the output is searched as well.
        EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    }
    static std::string Key(const std::string& key) { return kPrefix + key; }

    fs::path dir, save;
};

TEST_F(BossScript, TheFirstBountyIsLostOnceThenBeatenWithTheBoost) {
    int diamonds = 0;
    Prepare([&diamonds](eng::PrefStore& s) {
        for (int i = 0; i < 10; ++i) s.SetInt(Key("profitItemLv_" + std::to_string(i)), i < 4 ? 3 : 0);
        s.SetInt(Key("guide"), 30);
        s.SetInt(Key("story"), 1);  // past the opening story
        diamonds = s.GetInt(Key("diamond"));
    });
    // The first attempt alone: the boss keeps what it has left.
    {
        std::ifstream full(fs::path(IDLE_SOURCE_DIR) / "tests/battles/bossscript/bounty.txt");
        std::ofstream first(dir / "first.txt");
        // rfind from position 0 tests for a prefix: lines are copied up to, not including, the
        // first tap on the defeat panel. The block closes both files, so first.txt is flushed
        // before it is played.
        for (std::string line; std::getline(full, line) && line.rfind("tap Canvas/defeatPanel", 0) != 0;)
            first << line << "\n";
        first << "quit\n";
    }
    {
        std::string err;
        ASSERT_EQ(RunGame(dir, "--save '" + save.string() + "' --script first.txt", err), 0) << err;
        auto store = eng::PrefStore::OpenFile(save.string());
        const int left = store->GetInt(Key("wanted_0_hp"));
        // The boss must survive the first attempt with health left, because a stored 0 would look
        // the same as no stored fight.
        EXPECT_GE(left, 1);
        EXPECT_LE(left, 19999);
        EXPECT_EQ(store->GetInt(Key("wantedDeath_0")), 0);
        // Back to the prepared save for the whole script.
        store->SetInt(Key("wanted_0_hp"), 0);
        // Clearing the counter too makes the whole script start from zero, so its lost and its won
        // attempt add up to the 2 checked below.
        store->SetInt(Key("wantedCount"), 0);
        store->Commit();
    }
    Play("bounty.txt");
    EXPECT_TRUE(fs::exists(dir / "mid_fight.png"));
    auto store = eng::PrefStore::OpenFile(save.string());
    EXPECT_EQ(store->GetInt(Key("wantedDeath_0")), 1);
    EXPECT_EQ(store->GetInt(Key("wanted_0_hp")), 0);
    EXPECT_EQ(store->GetInt(Key("wantedCompleteCount")), 1);
    EXPECT_EQ(store->GetInt(Key("wantedCount")), 2);
    EXPECT_EQ(store->GetInt(Key("diamond")), diamonds + 50) << "bounty 0 pays 50 diamonds";
    // An int array is stored as its length under the bare key and its elements under the key plus
    // an index: a length of 2 means the elements end in 0 and 1. The set makes the check
    // independent of their order.
    const int owned = store->GetInt(Key("TCHavePropIdArrayIntArray"));
    std::set<int> ids;
    for (int i = 0; i < owned; ++i)
        ids.insert(store->GetInt(Key("TCHavePropIdArrayIntArray" + std::to_string(i))));
    EXPECT_TRUE(ids.count(30)) << "the advanced card";
    EXPECT_TRUE(ids.count(0)) << "the normal card";
}

TEST_F(BossScript, TheBountyBoardsSwingingPostersAreDrawnWithoutReadingOutsideTheirTextures) {
    Prepare([](eng::PrefStore& s) {
        for (int i = 0; i < 10; ++i) s.SetInt(Key("profitItemLv_" + std::to_string(i)), i < 4 ? 3 : 0);
        s.SetInt(Key("guide"), 30);
        s.SetInt(Key("story"), 1);
    });
    // Large rotated posters sampled from far down a large atlas page: the software rasteriser's texel
    // arithmetic overflowed on them (a crash in the sanitizer build, stray reads in release).
    for (const char* seed : {"1", "5"}) {
        SCOPED_TRACE(seed);
        Play("board.txt", std::string("--seed ") + seed);
        for (const char* shot : {"board_open.png", "board_swing.png"}) {
            // A missing screenshot counts as size 0 and fails the check, where file_size alone
            // would throw.
            EXPECT_GT(fs::exists(dir / shot) ? fs::file_size(dir / shot) : 0, 10000u) << shot;
            // Removed so that the second seed cannot pass on the pictures of the first.
            fs::remove(dir / shot);
        }
    }
}

TEST_F(BossScript, AnArenaChallengeOfTheRowAboveMovesThePlayerUp) {
    int level = 0;
    Prepare([&level](eng::PrefStore& s) {
        for (int i = 0; i < 10; ++i) s.SetInt(Key("profitItemLv_" + std::to_string(i)), i < 5 ? 30 : 0);
        s.SetInt(Key("guide"), 30);
        s.SetInt(Key("story"), 1);  // past the opening story
        // A ranking already drawn: every rival far stronger but row 28, just above the player.
        s.SetString(Key("ECompetitionRankInitBool"), "True");
        // Rows count from 0, so 29 is the last of the 30 and a win over row 28 moves the player to
        // 28.
        s.SetInt(Key("ECompetitionPlayerRank"), 29);
        for (int i = 0; i < 30; ++i) {
            s.SetInt(Key("ECompetitionNameArrayIntArray" + std::to_string(i)), i);
            s.SetInt(Key("ECompetitionLevelArrayIntArray" + std::to_string(i)), i == 28 ? 10 : 1000000);
        }
        // The bare keys hold the array lengths, which must match the 30 elements written above.
        s.SetInt(Key("ECompetitionNameArrayIntArray"), 30);
        s.SetInt(Key("ECompetitionLevelArrayIntArray"), 30);
        level = s.GetInt(Key("level"));
    });
    // The clock is set two hours before the competition begins at 12:00, so the script can sign up
    // first.
    Play("arena.txt", "--clock '2026-12-26 10:00:00'");
    EXPECT_TRUE(fs::exists(dir / "mid_fight.png"));
    auto store = eng::PrefStore::OpenFile(save.string());
    EXPECT_EQ(store->GetString(Key("arenaHasSignUpBool")), "True");
    EXPECT_EQ(store->GetString(Key("arenaHasBeginBool")), "True") << "begun at 12:00";
    EXPECT_EQ(store->GetInt(Key("ECompetitionPlayerRank")), 28);
    // One challenge costs one heart of the first day's 10.
    EXPECT_EQ(store->GetInt(Key("arenaHeart")), 9);
    EXPECT_EQ(store->GetInt(Key("ECompetitionRunCount")), 1);
    EXPECT_EQ(store->GetInt(Key("level")), level) << "an arena fight is no level";
}

}  // namespace
