// The arena's player script played by the built game headless on a prepared save, then the save read back.
#include <filesystem>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "tests/battles/BattleScript.h"

namespace {

namespace fs = std::filesystem;
using battlescript::RunGame;

class ArenaScript : public battlescript::BattleScript {
  protected:
    ArenaScript() : BattleScript("arena") {}
};

TEST_F(ArenaScript, AnArenaChallengeOfTheRowAboveMovesThePlayerUp) {
    int level = 0;
    Prepare([&level](eng::PrefStore& s) {
        for (int i = 0; i < 10; ++i) s.SetInt(Key("profitItemLv_" + std::to_string(i)), i < 5 ? 30 : 0);
        s.SetInt(Key("guide"), 30);
        s.SetInt(Key("story"), 1);  // past the opening story
        // A ranking already drawn: every rival far stronger but row 28, just above the player.
        s.SetString(Key("ECompetitionRankInitBool"), "True");
        s.SetInt(Key("ECompetitionPlayerRank"), 29);
        for (int i = 0; i < 30; ++i) {
            s.SetInt(Key("ECompetitionNameArrayIntArray" + std::to_string(i)), i);
            s.SetInt(Key("ECompetitionLevelArrayIntArray" + std::to_string(i)), i == 28 ? 10 : 1000000);
        }
        s.SetInt(Key("ECompetitionNameArrayIntArray"), 30);
        s.SetInt(Key("ECompetitionLevelArrayIntArray"), 30);
        level = s.GetInt(Key("level"));
    });
    Play("arena.txt", "--clock '2026-12-26 10:00:00'");
    EXPECT_TRUE(fs::exists(dir / "mid_fight.png"));
    auto store = eng::PrefStore::OpenFile(save.string());
    EXPECT_EQ(store->GetString(Key("arenaHasSignUpBool")), "True");
    EXPECT_EQ(store->GetString(Key("arenaHasBeginBool")), "True") << "begun at 12:00";
    EXPECT_EQ(store->GetInt(Key("ECompetitionPlayerRank")), 28);
    EXPECT_EQ(store->GetInt(Key("arenaHeart")), 9);
    EXPECT_EQ(store->GetInt(Key("ECompetitionRunCount")), 1);
    EXPECT_EQ(store->GetInt(Key("level")), level) << "an arena fight is no level";
}

}  // namespace
