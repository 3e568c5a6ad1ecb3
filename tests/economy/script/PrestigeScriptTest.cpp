// The long game played by the built game headless from a save with the transmigration and the shop unlocked:
// strengthen, a promotion, an awaken level, targets by a MAX purchase, a transmigration and its cool-down
// ended with diamonds; then the save file read back.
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
#include "framework/foundations/BigNum.h"
#include "framework/foundations/LocalData.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game in `dir` (shots land there); returns its exit code and fills `err`.
int RunGame(const fs::path& dir, const std::string& args, std::string& err) {
    return testfiles::RunGame(IDLEGAME_EXE, dir, "--save save.db " + args, err);
}

TEST(PrestigeScript, StrengthenShopTargetsAndATransmigrationEndToEnd) {
    const fs::path dir = fs::temp_directory_path() / ("idle_prestige_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string err;
    ASSERT_EQ(RunGame(dir, "--frames 2", err), 0) << err;
    {
        // The feature locks belong to a later subsystem: the save has them lifted.
        auto store = eng::PrefStore::OpenFile((dir / "save.db").string());
        store->SetInt("Project_xfuncUnlock_0", 1);
        store->SetInt("Project_xfuncUnlock_3", 1);
        // The developer's grant and this long game reach many achievements; every one is marked reached
        // (level 1) so that no new-achievement popup covers the script's taps.
        for (int row = 0; row < 30; ++row)
            store->SetInt("Project_xachievement_level_" + std::to_string(row), 1);
        store->Commit();
    }
    ASSERT_EQ(RunGame(dir,
                      std::string("--dev-give-money --script '") + IDLE_SOURCE_DIR +
                          "/tests/economy/script/prestige.txt'",
                      err),
              0)
        << err;

    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile((dir / "save.db").string());
    eng::PrefStore::SetCurrent(store.get());
    EXPECT_TRUE(LocalData::GetBool("invest_0")) << "strengthen row 0 bought";
    EXPECT_TRUE(LocalData::GetBool("target_0_0")) << "item 0's first target";
    EXPECT_GE(LocalData::GetInt("finishTargets"), 2);
    EXPECT_EQ(LocalData::GetInt("transmigrationCount"), 2);
    EXPECT_GT(LocalData::GetBigNum("honor")[0], 0);
    // Item 0: x3 (strengthen), x2 (promotion), x2 (awaken), x2 (transmigration) and its income targets.
    const BigNum::Value product = LocalData::GetBigNum("profitItemExtraProduct_0");
    EXPECT_GE(static_cast<double>(product[0]) * std::pow(1000.0, product[1]), 24.0);
    EXPECT_GT(BigNum::CompareTo(LocalData::GetBigNum("transmigrationGold"), {5, 3}), 0)
        << "the threshold moved up";
    EXPECT_EQ(LocalData::GetBigNum("promotionBuffCount")[0], 2);
    EXPECT_EQ(LocalData::GetInt("awake_0_Level"), 1);
    EXPECT_EQ(LocalData::GetInt("profitItemLv_2"), 1) << "items 1 and 2 opened by their cards";
    EXPECT_TRUE(LocalData::GetBool("guideReward")) << "the tutorial's reward claimed";
    for (const char* shot :
         {"strengthen.png", "targets_item.png", "targets_all.png", "toast.png", "promotion.png", "awaken.png",
          "transmigration_offer.png", "transmigration_choice.png", "transmigration_animation.png",
          "transmigration_cooldown.png", "guide_reward.png"})
        EXPECT_GT(fs::file_size(dir / shot), 0u) << shot;

    eng::PrefStore::SetCurrent(nullptr);
    store.reset();
    if (!std::getenv("IDLE_KEEP_SHOTS")) fs::remove_all(dir);
}

}  // namespace
