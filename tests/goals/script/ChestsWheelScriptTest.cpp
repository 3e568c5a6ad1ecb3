// The chests and the prize wheel played by the built game from a prepared save, then the save file read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using testfiles::ReadAll;

TEST(ChestsWheelScript, ANewDayOpensBothChestsAndSpinsTheWheelFreeThenForAVideo) {
    const fs::path dir = fs::temp_directory_path() / ("idle_chests_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "save.db";

    // The save: four businesses open, the tutorial done, the shop and the wheel unlocked, 500 diamonds; no
    // day stored, so the game starts a new day.
    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    int drawCD = 0, firstCard = 0;
    std::vector<int> luxuryPrices;
    {
        std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(save.string());
        eng::PrefStore::SetCurrent(store.get());
        const Model& model = Model::Build();
        for (int i = 0; i < 4; ++i) {
            LocalData::SetInt("profitItemLv_" + std::to_string(i), 1);
            LocalData::SetBigNum("profitItemUpLvCost_" + std::to_string(i), model.profitDic.at(i).unlock);
        }
        LocalData::SetInt("guide", 100);
        LocalData::SetInt("funcUnlock_3", 1);
        LocalData::SetInt("funcUnlock_4", 1);
        LocalData::SetInt("diamond", 500);
        // The chests and spins reach achievements (the first luxury chest, for one); every one is marked
        // reached (level 1) so that no new-achievement popup covers the script's taps.
        for (int row = 0; row < 30; ++row) LocalData::SetInt("achievement_level_" + std::to_string(row), 1);
        drawCD = model.GlobalInt("drawCD");
        firstCard = std::stoi(model.GetGlobal("firstCardItem"));
        luxuryPrices = model.GlobalIntList("gorgeousPrice");
        Model::Release();
        store->Commit();
        eng::PrefStore::SetCurrent(nullptr);
    }

    const fs::path events = dir / "events.jsonl";
    const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(IDLEGAME_EXE) +
                            "' --headless --lang zh-Hans --save '" + save.string() + "' --events '" +
                            events.string() + "' --script '" + IDLE_SOURCE_DIR +
                            "/tests/goals/script/chests_wheel.txt' > /dev/null 2> '" +
                            (dir / "err.txt").string() + "' < /dev/null";
    const int status = std::system(cmd.c_str());
    const std::string err = ReadAll(dir / "err.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
    for (const char* shot : {"chests_common_cards.png", "chests_luxury_chest.png", "chests_luxury_deal.png",
                             "chests_luxury_turned.png", "wheel_spinning.png", "wheel_cooling.png"})
        EXPECT_GT(fs::exists(dir / shot) ? fs::file_size(dir / shot) : 0, 1000u) << shot;

    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenFile(save.string());
    eng::PrefStore::SetCurrent(store.get());
    EXPECT_TRUE(LocalData::GetBool("commonTCGuide"));
    EXPECT_EQ(LocalData::GetInt("commonTCCount"), 1);
    EXPECT_EQ(LocalData::GetInt("luxuryTCCount"), 1);
    const std::vector<int> ids = LocalData::GetIntArray("TCHavePropIdArray");
    const std::vector<int> counts = LocalData::GetIntArray("TCHavePropCountArray");
    int cards = 0, welcome = 0;
    for (size_t k = 0; k < ids.size() && k < counts.size(); ++k) {
        cards += counts[k];
        if (ids[k] == firstCard) welcome = counts[k];
    }
    EXPECT_GE(welcome, 1) << "the welcome card of the first chest";
    EXPECT_EQ(cards, 7) << "the welcome card, one common card and five luxury cards";
    // 500 less the first luxury price, plus what the two spins may have paid in diamonds.
    const int diamonds = LocalData::GetInt("diamond");
    EXPECT_GE(diamonds, 500 - luxuryPrices.at(0));
    EXPECT_FALSE(LocalData::GetBool("lotteryFree"));
    EXPECT_LE(LocalData::GetInt("incomeCoolingTime"), drawCD);
    EXPECT_GT(LocalData::GetInt("incomeCoolingTime"), 0) << "the video spin cools down again";

    std::ifstream in(events);
    int watched = 0;
    for (std::string l; std::getline(in, l);) {
        const nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
        if (j.value("call", "") == "Track" && j.value("name", "") == "WatchAds") {
            ++watched;
            EXPECT_EQ(j["properties"].value("Pos", ""), "Wheel") << l;
        }
    }
    EXPECT_EQ(watched, 1) << "only the second spin played a video";

    eng::PrefStore::SetCurrent(nullptr);
    store.reset();
    // IDLE_KEEP_SHOTS=1 keeps the shots and the save for a look.
    if (!std::getenv("IDLE_KEEP_SHOTS")) fs::remove_all(dir);
}

}  // namespace
