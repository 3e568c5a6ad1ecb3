// The example player script played by the built game headless, then the save file read back.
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

namespace fs = std::filesystem;

namespace {

// A value is a number and a power of 1000, so {2.5, 1} becomes 2.5 * 1000 = 2500.
double AsDouble(const BigNum::Value& v) {
    return static_cast<double>(v[0]) * std::pow(1000.0, v[1]);
}

TEST(PlayerScript, ANewGameBuysLevelsAndOpensTheSecondBusinessThroughItsCard) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("idle_player_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";
    const std::string cmd = std::string("'") + IDLEGAME_EXE + "' --headless --lang zh-Hans --save '" +
                            save.string() + "' --script '" + IDLE_SOURCE_DIR +
                            "/tests/economy/script/new_game.txt'" + " > /dev/null 2> '" +
                            (dir / "err.txt").string() + "' < /dev/null";
    // std::system returns a wait status, not an exit code, so it has to be taken apart with
    // WIFEXITED and WEXITSTATUS. The game's error output goes into the failure message.
    const int status = std::system(cmd.c_str());
    std::ifstream errFile(dir / "err.txt");
    std::ostringstream err;
    err << errFile.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.str();

    // The tables the game ran with, for the prices it paid.
    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    // Building the model needs a current store. An empty one in memory serves for reading the
    // tables and leaves the save file alone.
    std::unique_ptr<eng::PrefStore> scratch = eng::PrefStore::InMemory();
    eng::PrefStore::SetCurrent(scratch.get());
    const Model& model = Model::Build();
    // These are copies, not references, because the model is released two lines further down.
    const Profit first = model.profitDic.at(0), second = model.profitDic.at(1);
    const double initialGold = AsDouble(model.GlobalBigNum("initialGold"));
    Model::Release();

    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(save.string());
    eng::PrefStore::SetCurrent(store.get());
    EXPECT_EQ(LocalData::GetInt("profitItemLv_0"), 6) << "the free first level and five bought";
    EXPECT_EQ(LocalData::GetInt("profitItemLv_1"), 1);
    EXPECT_EQ(LocalData::GetInt("profitItemLv_2"), 0);

    // Five single levels from a cost base of the unlock price, then the second business's unlock price.
    double spent = AsDouble(second.unlock);
    // Level 1 is free, so the sum starts at k = 1, the step from level 1 to 2, and ends at k = 5,
    // the step from 5 to 6. Each step costs the unlock price times levelUp to the power k.
    for (int k = 1; k <= 5; ++k)
        spent += AsDouble(first.unlock) * std::pow(static_cast<double>(first.levelUp), k);
    const double gold = AsDouble(LocalData::GetBigNum("gold"));
    const double total = AsDouble(LocalData::GetBigNum("totalGold"));
    EXPECT_GT(total, initialGold) << "the businesses produced";
    // This ties three saved facts together: a purchase charged twice, or income missing from the
    // total, would break the equation. The margin of 1 leaves room for rounding.
    EXPECT_NEAR(gold, total - spent, 1.0) << "the gold is what was gained minus what was spent";
    EXPECT_NEAR(AsDouble(LocalData::GetBigNum("profitItemUpLvCost_1")), AsDouble(second.unlock), 1e-3);

    // The current store is unset before it is destroyed, so no dangling pointer stays behind for
    // later tests. The file is closed before its directory is removed.
    eng::PrefStore::SetCurrent(nullptr);
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
