// The first-level player script played by the built game headless on a prepared save, then the save and the
// reported events read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

int RunGame(const fs::path& dir, const std::string& args, std::string& err) {
    return testfiles::RunGame(IDLEGAME_EXE, dir, args, err);
}

TEST(FirstLevelScript, APlayerClearsTheFirstLevel) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("idle_first_level_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";
    std::string err;
    {
        // The inner scope closes the file, so the script is fully written before the game reads
        // it.
        std::ofstream boot(dir / "boot.txt");
        boot << "wait 4\nquit\n";
    }
    // This first short run makes the game create its own save, which is then edited below.
    ASSERT_EQ(RunGame(dir, "--save '" + save.string() + "' --script boot.txt", err), 0) << err;
    int diamond = 0, totalDiamond = 0;
    {
        // The scope also releases the store before the second run opens the same file. Keys are
        // written here with their full Project_x prefix.
        auto store = eng::PrefStore::OpenFile(save.string());
        for (int i = 0; i < 5; ++i) store->SetInt("Project_xprofitItemLv_" + std::to_string(i), 100);
        store->SetInt("Project_xfuncUnlock_101", 1);
        store->SetInt("Project_xguide", 30);
        // Balances after the first run are the baseline, so the checks below measure only what the
        // battle pays.
        diamond = store->GetInt("Project_xdiamond");
        totalDiamond = store->GetInt("Project_xtotalDiamond");
        store->Commit();
    }
    ASSERT_EQ(RunGame(dir,
                      "--save '" + save.string() + "' --events events.jsonl --script '" + IDLE_SOURCE_DIR +
                          "/tests/battles/script/first_level.txt'",
                      err),
              0)
        << err;
    // The boot script takes no picture and the directory started empty, so this file shows the
    // second run got into the fight.
    EXPECT_TRUE(fs::exists(dir / "mid_fight.png"));

    auto store = eng::PrefStore::OpenFile(save.string());
    EXPECT_EQ(store->GetInt("Project_xlevel"), 1);
    EXPECT_EQ(store->GetInt("Project_xdiamond"), diamond + 10) << "chapter 0's award";
    EXPECT_EQ(store->GetInt("Project_xtotalDiamond"), totalDiamond + 10);

    std::ifstream events(dir / "events.jsonl");
    int victories = 0;
    for (std::string line; std::getline(events, line);) {
        // With exceptions off, a malformed line parses to a discarded value, which the is_object
        // test skips.
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.value("name", "") == "Victory") {
            ++victories;
            // The event names the level just won, 0, while the save already stands at 1.
            EXPECT_EQ(e["properties"]["LevelID"], 0);
        }
    }
    EXPECT_EQ(victories, 1);
    // Closes the save before its directory is deleted.
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
