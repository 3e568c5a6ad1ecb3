// The goals script played by the built game headless from a prepared save, then the save file read back.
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
#include "goals/AchievementPanel.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game as a separate process, twice on one save. The first short run creates the
// save, the test then edits it into a known state, and the second run plays the tap script on it.
// Afterwards the result is read from the save file and the shots alone. Edits have to be committed
// before the game starts, since the two processes share nothing but files. This clock and the day
// number stored below must name the same date, or the daily tasks would be drawn again.
constexpr const char* kClock = "2026-01-01 10:00:00";

// Returns an empty string on success, otherwise the status and the game's error output, so
// comparing with "" prints the reason for a failure. The game runs inside `dir`, which is where
// the shots are looked for later.
std::string RunGame(const fs::path& dir, const fs::path& save, const std::string& extra) {
    const std::string cmd = "cd '" + dir.string() + "' && '" + IDLEGAME_EXE +
                            "' --headless --lang zh-Hans --clock '" + kClock + "' --save '" + save.string() +
                            "' " + extra + " > /dev/null 2> '" + (dir / "err.txt").string() + "' < /dev/null";
    const int status = std::system(cmd.c_str());
    std::ifstream errFile(dir / "err.txt");
    std::ostringstream err;
    err << errFile.rdbuf();
    // The value is a wait status, not an exit code: on Linux a game that exits with 1 is reported
    // as "exit 256". The exit code is only read once a normal exit is known.
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return "exit " + std::to_string(status) + ": " + err.str();
    return "";
}

TEST(GoalsScript, AchievementDailyAndMainTaskRewardsLandInTheSave) {
    // The shots stay in the build tree for a look.
    const fs::path dir = fs::path(IDLE_BINARY_DIR) / "goals_script";
    // Removes the shots of an earlier run, which would otherwise satisfy the checks at the end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";
    ASSERT_EQ(RunGame(dir, save, "--frames 2"), "") << "the first start writes the save";

    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    {
        std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(save.string());
        // LocalData works on the current store, so it is set before the first access and unset
        // before the store is destroyed.
        eng::PrefStore::SetCurrent(store.get());
        const Model& model = Model::Build();
        const Profit first = model.profitDic.at(0), second = model.profitDic.at(1);
        LocalData::SetInt("guide", 99);
        // Past the opening story, every feature announced.
        LocalData::SetInt("story", 1);
        for (int id : {0, 3, 4}) LocalData::SetInt("funcUnlock_" + std::to_string(id), 1);
        LocalData::SetInt("profitItemLv_0", 1);
        LocalData::SetBigNum("profitItemUpLvCost_0", first.unlock);
        LocalData::SetInt("profitItemLv_1", 1);
        LocalData::SetBigNum("profitItemUpLvCost_1", second.unlock);
        // Enough for 21 levels of the first business and little more.
        double price = 0;
        // Level 1 is already owned, so the first paid step costs the unlock price times levelUp to
        // the power 1, and the sum runs to the power 21. The unlock price is a pair: the number
        // and its power of 1000.
        for (int k = 1; k <= 21; ++k)
            price += static_cast<double>(first.unlock[0]) * std::pow(1000.0, first.unlock[1]) *
                     std::pow(static_cast<double>(first.levelUp), k);
        // The extra 5% keeps rounding in the sum from leaving the last level just out of reach.
        LocalData::SetBigNum("gold", BigNum::DoubleToArr(price * 1.05));
        // The pair stands for 1 * 1000^3, a billion.
        LocalData::SetBigNum("totalGold", {1, 3});
        // Today's tasks: slot 0 is task 1 (levels of the first business) at target 20; the rest far off.
        LocalData::SetInt("nowDayTime", 20260101);  // today: no daily reset draws them again
        LocalData::SetBool("isInitDailyTask", true);
        for (int k = 0; k < 12; ++k) {
            // Tasks 0 and 1 swap slots and the others keep their own number, so all twelve ids
            // stay different.
            LocalData::SetInt("dailyTaskId_" + std::to_string(k), k == 0 ? 1 : k == 1 ? 0 : k);
            LocalData::SetInt("dailyTaskMolecule_" + std::to_string(k), 0);
            // The 21 levels pass the target of 20, while 999 stays out of reach, so only slot 0
            // can pay.
            LocalData::SetInt("dailyTaskDenominator_" + std::to_string(k), k == 0 ? 20 : 999);
            LocalData::SetBool("dailyTaskReward_" + std::to_string(k), false);
        }
        Model::Release();
        // Writes the edits to the file, where the game's own process will read them.
        store->Commit();
        eng::PrefStore::SetCurrent(nullptr);
    }
    int diamonds = 0, totalDiamonds = 0;
    {
        std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(save.string());
        eng::PrefStore::SetCurrent(store.get());
        // The test sets no diamonds itself, so the balance the first run left is read here and the
        // rewards are checked as a difference.
        diamonds = LocalData::GetInt("diamond");
        totalDiamonds = LocalData::GetInt("totalDiamond");
        eng::PrefStore::SetCurrent(nullptr);
    }

    ASSERT_EQ(
        RunGame(dir, save, std::string("--script '") + IDLE_SOURCE_DIR + "/tests/goals/script/tasks.txt'"),
        "");

    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(save.string());
    eng::PrefStore::SetCurrent(store.get());
    EXPECT_EQ(LocalData::GetInt("achievement_level_3"), 1);
    // The key has to be gone, not merely 0. HasKey asks the store directly, so StoreKey first
    // turns the LocalData name into the store's own.
    EXPECT_FALSE(store->HasKey(LocalData::StoreKey("achievement_pending_3"))) << "the popup's tap was seen";
    // Progress is not cut off at the target of 20.
    EXPECT_EQ(LocalData::GetInt("dailyTaskMolecule_0"), 21);
    EXPECT_TRUE(LocalData::GetBool("dailyTaskReward_0"));
    EXPECT_EQ(LocalData::GetInt("mainTaskIndex"), 1);
    EXPECT_EQ(LocalData::GetInt("diamond"), diamonds + 30) << "10 for the daily task, 20 for the main task";
    EXPECT_EQ(LocalData::GetInt("totalDiamond"), totalDiamonds + 30);
    // The earlier model was released, so one is built again for the income call, while the store
    // with the saved levels is still current.
    Model::Build();
    EXPECT_FLOAT_EQ(AchievementPanel::GetAchIncome(), 1.1f) << "from the saved levels";
    Model::Release();
    eng::PrefStore::SetCurrent(nullptr);
    for (const char* shot : {"achievement_popup.png", "daily_tasks.png", "main_task.png",
                             "achievement_list.png", "achievement_detail.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

}  // namespace
