// The bounty's player scripts played by the built game headless on prepared saves, then the saves read back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/battles/BattleScript.h"

namespace {

namespace fs = std::filesystem;
using battlescript::RunGame;

class BossScript : public battlescript::BattleScript {
  protected:
    BossScript() : BattleScript("boss") {}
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
        std::ifstream full(fs::path(IDLE_SOURCE_DIR) / "tests/battles/boss/bounty.txt");
        std::ofstream first(dir / "first.txt");
        for (std::string line; std::getline(full, line) && line.rfind("tap Canvas/defeatPanel", 0) != 0;)
            first << line << "\n";
        first << "quit\n";
    }
    {
        std::string err;
        ASSERT_EQ(RunGame(dir, "--save '" + save.string() + "' --script first.txt", err), 0) << err;
        auto store = eng::PrefStore::OpenFile(save.string());
        const int left = store->GetInt(Key("wanted_0_hp"));
        EXPECT_GE(left, 1);
        EXPECT_LE(left, 19999);
        EXPECT_EQ(store->GetInt(Key("wantedDeath_0")), 0);
        // Back to the prepared save for the whole script.
        store->SetInt(Key("wanted_0_hp"), 0);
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
            EXPECT_GT(fs::exists(dir / shot) ? fs::file_size(dir / shot) : 0, 10000u) << shot;
            fs::remove(dir / shot);
        }
    }
}

}  // namespace
