// The level battle played through the real game: opening, the team, the fight's timeline, skip, close,
// tutorial.
#include "battles/GridDrag.h"
#include "tests/battles/game/BattleGame.h"

namespace {

using LevelBattle = BattleGame;

TEST_F(LevelBattle, AWonFirstLevelPaysAndMovesTheMapOn) {
    BattleEventLog<int> finished(EventName::FinishLevel);
    const int diamonds = game->SavedInt("diamond");
    OpenMap();
    EnterBattle();
    EXPECT_EQ(battle().player.size(), 5u);
    EXPECT_EQ(game->Text(Path(kBattle, "bg/level")), "…1-1…");
    SetAllEnemies(1);
    Challenge();
    ASSERT_TRUE(RunToResult());
    ASSERT_TRUE(Open(kVictory));
    EXPECT_EQ(game->SavedInt("level"), 1);
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + 10);  // chapter 0 pays 10 diamonds
    EXPECT_EQ(finished.calls.size(), 1u);
    ASSERT_EQ(game->analytics().Count("Track", "Victory"), 1);
    EXPECT_EQ(game->analytics().Last("Track", "Victory")->properties["LevelID"], 0);
    game->RunSeconds(3);
    game->TapOrFail(kVictory);
    game->RunSeconds(0.5);
    EXPECT_FALSE(Open(kBattle));
    EXPECT_EQ(main().root->localScale.x, 1);
    // Dialog 11 (after level 0) plays.
    EXPECT_TRUE(map().levelDialog->IsShowing());
    ASSERT_TRUE(map().levelDialog->d.has_value());
    EXPECT_EQ(map().levelDialog->d->id, 11);
    EXPECT_EQ(map().curLevelItem->Id(), 1);
    EXPECT_EQ(finished.calls.size(), 1u);
}

}  // namespace
