// The bounty board and the boss battle played through the real game.
#include <gtest/gtest.h>

#include <memory>

#include "battles/boss/BossBattlePanel.h"
#include "battles/boss/WantedPanel.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

namespace {

// Plays the bounty board from the poster list to the boss fight in the real game, checking panel
// state and saved values together. SetUp writes the businesses and the guide value through a first
// start, then restarts so that the tested game loads them. Which posters show in colour follows
// from the wantedDeath_ keys, so the second test edits those keys and restarts once more before it
// opens the board.
constexpr const char* kBoard = "Canvas/gamePanel(Clone)/wantedPanel(Clone)";
constexpr const char* kBattle = "Canvas/bossBattlePanel(Clone)";

class BountyBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<GameHarness>();
        ASSERT_TRUE(game->RunToGameScene());
        for (int i = 0; i < 10; ++i) game->SetSavedInt("profitItemLv_" + std::to_string(i), i < 5 ? 30 : 0);
        game->SetSavedInt("guide", 30);
        game->Restart();
        ASSERT_TRUE(game->RunToGameScene());
        game->RunSeconds(0.5);
    }
    std::unique_ptr<GameHarness> game;
};

TEST_F(BountyBoard, TheFirstOpeningPinsTheLowestLevelAndACloseMidFightStoresNothing) {
    game->TapOrFail("Canvas/gamePanel(Clone)/wantedBtn");
    game->RunSeconds(1);
    WantedPanel& board = *View::instance->wantedPanel;
    ASSERT_EQ(board.wantedItemList.size(), 10u);
    int colourful = 0;
    for (auto& poster : board.wantedItemList) {
        // On a fresh save level 0 is the lowest level with bounties left, so its four posters are
        // the coloured ones and the six others are grey.
        EXPECT_EQ(poster->IsGray(), poster->wanted.level != 0) << poster->wanted.id;
        if (!poster->IsGray()) ++colourful;
    }
    EXPECT_EQ(colourful, 4);
    EXPECT_EQ(board.nailList.size(), 4u) << "one nail per poster of the active level";
    EXPECT_EQ(game->Text(std::string(kBoard) + "/count/Text"), "0/5");

    // Index 9 is the last of the ten posters; the checks at the end read the keys of bounty 0, the
    // one opened here.
    game->TapOrFail(std::string(kBoard) + "/content/wantedItem(Clone)[9]");
    game->RunSeconds(1);
    game->TapOrFail("Canvas/wantedDetialPanel(Clone)/challengeBtn");
    game->RunSeconds(2.5);
    // The attempt is already counted when the battle panel opens, before the challenge button
    // starts the fight.
    EXPECT_EQ(game->SavedInt("wantedCount"), 1);
    BossBattlePanel& battle = *View::instance->bossBattlePanel;
    ASSERT_TRUE(battle.IsOpen());
    battle.OnClick();
    EXPECT_EQ(battle.fight.fill, 0) << "a tap before the challenge does nothing";
    game->TapOrFail(std::string(kBattle) + "/bottom/challengeBtn");
    game->RunSeconds(2);
    EXPECT_TRUE(battle.isBattle());
    game->TapOrFail(std::string(kBattle) + "/closeBtn");
    game->RunSeconds(2);
    EXPECT_FALSE(battle.IsOpen());
    EXPECT_EQ(game->SavedInt("wanted_0_hp"), 0) << "an abandoned fight stores nothing";
    EXPECT_EQ(game->SavedInt("wantedDeath_0"), 0);
}

TEST_F(BountyBoard, ARestartAfterAClearedLevelShowsTheNextOneAndANewDayClearsTheCounter) {
    for (int id = 0; id < 4; ++id) game->SetSavedInt("wantedDeath_" + std::to_string(id), 1);
    game->SetSavedInt("wantedDeath_5", 1);
    // The counter starts above zero on purpose: without it the reset to 0 on another day could not
    // be told from a counter never used.
    game->SetSavedInt("wantedCount", 4);
    game->SetSavedString("wantedTime", "2000/1/1");
    game->Restart();
    ASSERT_TRUE(game->RunToGameScene());
    game->RunSeconds(0.5);
    game->TapOrFail("Canvas/gamePanel(Clone)/wantedBtn");
    game->RunSeconds(1);
    WantedPanel& board = *View::instance->wantedPanel;
    ASSERT_EQ(board.wantedItemList.size(), 6u) << "level 0 is cleared: no posters";
    EXPECT_EQ(board.wantedItemList.back()->wanted.id, 4);
    for (auto& poster : board.wantedItemList) {
        const bool active = poster->wanted.level == 1;
        EXPECT_EQ(poster->IsGray(), !active || poster->wanted.id == 5) << poster->wanted.id;
    }
    // Bounty 5 is beaten but its level is not cleared, so its poster stays, greyed, and the level
    // still has three nails.
    EXPECT_EQ(board.nailList.size(), 3u);
    EXPECT_EQ(game->SavedInt("wantedCount"), 0) << "another day";
    EXPECT_EQ(game->Text(std::string(kBoard) + "/count/Text"), "0/5");
}

}  // namespace
