// The bonus income played by the built game: the flying box and a card in one run, the offline window, its
// video and the interstitial offer in a second run three hours later; the save file read back after each.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testfiles::ReadAll;

// Turns an amount and its power of 1000 into one number, so {2.5, 1} becomes 2500 and savings of
// different sizes can be compared with a plain greater-than.
double AsDouble(const BigNum::Value& v) {
    return static_cast<double>(v[0]) * std::pow(1000.0, v[1]);
}

// Plain copies of what one run left in the save, still valid after the store is closed. Read fills
// them by position, so the order of the fields matters.
struct Saved {
    double gold, totalGold;
    int boxes, diamond, totalDiamond, cards;
};

Saved Read(const fs::path& save) {
    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(save.string());
    eng::PrefStore::SetCurrent(store.get());
    Saved s{AsDouble(LocalData::GetBigNum("gold")),  AsDouble(LocalData::GetBigNum("totalGold")),
            LocalData::GetInt("flyBoxReceiveCount"), LocalData::GetInt("diamond"),
            LocalData::GetInt("totalDiamond"),       0};
    // Adds up the copies of every card: counts of 1 and 1 give 2.
    for (int c : LocalData::GetIntArray("TCHavePropCountArray")) s.cards += c;
    // The current store is a raw pointer, so it is cleared before the store is destroyed at the
    // end of the function.
    eng::PrefStore::SetCurrent(nullptr);
    return s;
}

// Gives each test a directory of its own, with one save file that outlives the separate game
// processes. A test prepares the save, lets Play run the game on it to its end, then calls Read,
// so no two of them have the file open at once.
class RewardsScript : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; leftovers under the same
        // id are removed first.
        dir = fs::temp_directory_path() / ("idle_rewards_script_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = dir / "save.db";
    }
    void TearDown() override {
        if (!std::getenv("IDLE_KEEP_SHOTS")) fs::remove_all(dir);
    }

    void Play(const char* script, const char* clock) {
        // The game runs inside the directory, so screenshots land there. The quotes hold arguments
        // with spaces together, such as the date and time of the clock.
        const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(IDLEGAME_EXE) +
                                "' --headless --lang zh-Hans --clock '" + clock + "' --save '" +
                                save.string() + "' --script '" + IDLE_SOURCE_DIR + "/tests/economy/script/" +
                                script + "' > /dev/null 2> '" + (dir / "err.txt").string() + "' < /dev/null";
        const int status = std::system(cmd.c_str());
        const std::string err = ReadAll(dir / "err.txt");
        // The exit code means something only if the process ended normally, hence the order of the
        // two checks.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script << ": " << err;
        // A run can exit with 0 and still have logged an error, which fails the test too.
        EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    }

    fs::path dir, save;
};

TEST_F(RewardsScript, TheBoxACardTheOfflineWindowItsVideoAndAnInterstitialAllPay) {
    // The save: five businesses open, the tutorial done, the card button unlocked, two cards.
    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    {
        // The block limits the life of the store, so the file is closed before the game opens it.
        // The store is made current before the model is built and stays so until the model is
        // released.
        std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(save.string());
        eng::PrefStore::SetCurrent(store.get());
        Model& model = Model::Build();
        for (int i = 0; i < 5; ++i) {
            LocalData::SetInt("profitItemLv_" + std::to_string(i), 1);
            LocalData::SetBigNum("profitItemUpLvCost_" + std::to_string(i), model.profitDic.at(i).unlock);
        }
        // Past the opening story, the whole tutorial and its one-time starters; every feature unlocked and
        // every achievement reached, so that no overlay, announcement or popup covers the script's taps.
        LocalData::SetInt("story", 1);
        LocalData::SetInt("guide", 608);
        for (const char* starter : {"guide101", "guide201", "guide301"}) LocalData::SetInt(starter, 1);
        for (int feature : {0, 3, 4}) LocalData::SetInt("funcUnlock_" + std::to_string(feature), 1);
        for (int row = 0; row < 30; ++row) LocalData::SetInt("achievement_level_" + std::to_string(row), 1);
        // Two cards go in and the first run uses one, which leaves the single card expected after
        // both runs.
        model.HavePropListAdd(10);
        model.HavePropListAdd(40);
        Model::Release();
        store->Commit();
        eng::PrefStore::SetCurrent(nullptr);
    }

    Play("rewards_first.txt", "2026-12-20 09:00:00");
    const Saved first = Read(save);
    EXPECT_EQ(first.boxes, 1);
    EXPECT_EQ(first.cards, 1) << "the income card was used";
    // Existence is checked first because file_size throws on a missing file; a missing shot counts
    // as 0 bytes and fails.
    for (const char* shot :
         {"rewards_box.png", "rewards_inventory.png", "rewards_used_card.png", "rewards_badge.png"})
        EXPECT_GT(fs::exists(dir / shot) ? fs::file_size(dir / shot) : 0, 1000u) << shot;

    // The clock starts 3 h 30 s (10830 s) after the first start, far beyond the 600 s that the
    // interstitial offer needs.
    Play("rewards_second.txt", "2026-12-20 12:00:30");
    const Saved second = Read(save);
    EXPECT_GT(second.gold, first.gold) << "the offline window and its video paid";
    EXPECT_GT(second.totalGold, first.totalGold);
    // No second box is collected in this run, so the count carries over from the save.
    EXPECT_EQ(second.boxes, 1);
    EXPECT_EQ(second.cards, 1);
    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    // Building a model just to read the configured gems runs on a store in memory, which leaves
    // the played save alone.
    std::unique_ptr<eng::PrefStore> scratch = eng::PrefStore::InMemory();
    eng::PrefStore::SetCurrent(scratch.get());
    const int gems = Model::Build().GlobalInt("InterstitialAdGems");
    Model::Release();
    eng::PrefStore::SetCurrent(nullptr);
    // An exact sum, so a second payment, or diamonds from elsewhere, would fail here.
    EXPECT_EQ(second.diamond, first.diamond + gems) << "one interstitial paid";
    EXPECT_EQ(second.totalDiamond, first.totalDiamond + gems);
    for (const char* shot : {"rewards_offline.png", "rewards_reward_popup.png"})
        EXPECT_GT(fs::exists(dir / shot) ? fs::file_size(dir / shot) : 0, 1000u) << shot;
}

}  // namespace
