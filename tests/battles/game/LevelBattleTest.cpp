// The level battle played through the real game: opening, the team, the fight's timeline, skip, close,
// dragging, the tutorial starts and arena mode.
#include "battles/GridDrag.h"
#include "tests/battles/game/BattleGame.h"

namespace {

using LevelBattle = BattleGame;

// Both baselines, the event log and the diamond count, are taken before the fight, because the win
// is paid when the victory window opens and not when it is tapped.
TEST_F(LevelBattle, AWonFirstLevelPaysAndMovesTheMapOn) {
    BattleEventLog<int> finished(EventName::FinishLevel);
    const int diamonds = game->SavedInt("diamond");
    OpenMap();
    EnterBattle();
    EXPECT_EQ(battle().player.size(), 5u);
    EXPECT_EQ(game->Text(Path(kBattle, "bg/level")), "…1-1…");
    // The main screen is hidden by scaling its root to 0 while it stays active, so the scale is
    // what tells hidden from shown, here and after the close.
    EXPECT_EQ(main().root->localScale.x, 0) << "the main screen hides under the battle";
    // Needs an open battle: it writes into the role records of the enemy cards now on the field,
    // and must come before the challenge to count in every fight.
    SetAllEnemies(1);
    Challenge();
    ASSERT_TRUE(RunToResult());
    ASSERT_TRUE(Open(kVictory));
    EXPECT_EQ(game->SavedInt("level"), 1);
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + 10);  // chapter 0 pays 10 diamonds
    EXPECT_EQ(finished.calls.size(), 1u);
    ASSERT_EQ(game->analytics().Count("Track", "Victory"), 1);
    // The record carries the level just played, 0, although the save already reads 1.
    EXPECT_EQ(game->analytics().Last("Track", "Victory")->properties["LevelID"], 0);
    // The victory window ignores taps until its entrance is over; three seconds outlast it.
    game->RunSeconds(3);
    game->TapOrFail(kVictory);
    game->RunSeconds(0.5);
    EXPECT_FALSE(Open(kBattle));
    EXPECT_EQ(main().root->localScale.x, 1);
    // The dialog after level 0 (key 11) plays; the map moved on.
    ASSERT_TRUE(map().levelDialog->IsShowing());
    ASSERT_TRUE(map().levelDialog->d.has_value());
    // The key is (level + 1) x 10 + 1, so level 0 gives (0 + 1) x 10 + 1 = 11.
    EXPECT_EQ(map().levelDialog->d->id, 11);
    ASSERT_NE(map().curLevelItem, nullptr);
    EXPECT_EQ(map().curLevelItem->Id(), 1);
    LevelItem* cleared = nullptr;
    for (auto& item : map().levelItemList)
        if (item->Id() == 0) cleared = item.get();
    ASSERT_NE(cleared, nullptr);
    ASSERT_TRUE(cleared->image);
    EXPECT_EQ(cleared->image->sprite, battles::AtlasSprite("通过后暂时"));
    EXPECT_EQ(map().pointer->localScale.x, 1);
    // The pointer rests on the node just cleared, not on the new current level, whose id is 1.
    EXPECT_EQ(map().pointer->anchoredPosition, cleared->rect->anchoredPosition);
    // Checked a second time because closing the windows and moving the map on must not raise the
    // event again.
    EXPECT_EQ(finished.calls.size(), 1u);
}

TEST_F(LevelBattle, ALostBattleOnlyClosesAndReportsTheDefeat) {
    OpenMap();
    EnterBattle();
    SetAllEnemies(1000000);
    Challenge();
    ASSERT_TRUE(RunToResult());
    ASSERT_TRUE(Open(kDefeat));
    EXPECT_EQ(game->SavedInt("level"), 0);
    ASSERT_EQ(game->analytics().Count("Track", "Defeat"), 1);
    EXPECT_EQ(game->analytics().Last("Track", "Defeat")->properties["LevelID"], 0);
    game->RunSeconds(0.5);
    game->TapOrFail(kDefeat);  // during the entrance: ignored
    EXPECT_TRUE(Open(kDefeat));
    game->RunSeconds(3);
    game->TapOrFail(kDefeat);
    game->RunSeconds(0.5);
    EXPECT_FALSE(Open(kDefeat));
    EXPECT_FALSE(Open(kBattle));
    // The map stays on level 0, so the same level can be tried again.
    EXPECT_EQ(map().curLevelItem->Id(), 0);
}

// The fights' start times: 2.2 s apart, 3.4 s after a fight the player parried.
TEST_F(LevelBattle, TheFightsTimeline) {
    // Segment 201 is the one that brings in the auto button, on level 6. With its flag saved
    // beforehand the button can be tapped here on level 0.
    game->SetSavedBool("guide201", true);
    OpenMap();
    EnterBattle();
    game->TapOrFail(Path(kBattle, "bottom/autoBtn"));
    // The automatic placement puts a counter (item 0, attribute 0) on enemy slot 0 (attribute 1).
    ASSERT_EQ(battle().CheckRestrain(*battle().player[0]->lbr, *battle().enemy[0]->lbr), 0);
    SetAllEnemies(1);
    ChooseDraws({0.f, 1.f});  // the first fight's x1: the player parries
    Challenge();
    std::vector<double> starts;
    double t = 0;
    int seen = 0;
    // The clock starts after the 0.35 s that Challenge already ran and advances by one frame, 1/60
    // s, well inside the 0.05 s tolerance. The third fight is due at about 1.45 + 3.4 + 2.2 = 7.05
    // s, so the 15 s limit only ends a fight that got stuck.
    while (t < 15 && starts.size() < 3) {
        game->Step();
        t += 1.0 / 60;
        // The core raises battleIndex as a fight starts, so each change to a value above 0 marks a
        // start time.
        if (battle().core.battleIndex != seen) {
            seen = battle().core.battleIndex;
            if (seen > 0) starts.push_back(t);
        }
    }
    ASSERT_EQ(starts.size(), 3u);
    // The transition takes 0.3 s from the tap and 0.35 s have gone by at t = 0, which gives 0.3 -
    // 0.35 + 1.5 = 1.45 s.
    EXPECT_NEAR(starts[0], 0.3 - 0.35 + 1.5, 0.05) << "1 s after the transition, then 0.5 s";
    EXPECT_NEAR(starts[1] - starts[0], 3.4, 0.05);
    EXPECT_NEAR(starts[2] - starts[1], 2.2, 0.05);
}

TEST_F(LevelBattle, SkipBeforeTheFirstFightGivesTheResultAtOnce) {
    // Segment 301 holds the skip button back on level 12; with its flag saved the button is there
    // to tap from the start of this fight.
    game->SetSavedBool("guide301", true);
    OpenMap();
    EnterBattle();
    SetAllEnemies(1);
    Challenge();
    // This is 0.35 + 0.2 = 0.55 s after the challenge tap, while the first fight starts at about
    // 1.8 s, so the battle is running with no fight begun.
    game->RunSeconds(0.2);
    ASSERT_TRUE(battle().isBattle);
    EXPECT_EQ(battle().core.battleIndex, 0);
    game->TapOrFail(Path(kBattle, "bottom/battling/skipBtn"));
    // No time runs between the tap and this check: the skip works out the remaining fights and
    // opens the result within the click itself.
    EXPECT_TRUE(Open(kVictory));
    EXPECT_EQ(game->SavedInt("level"), 1);
    EXPECT_FALSE(battle().isBattle);
    // The pending animated steps run out harmlessly.
    game->RunSeconds(5);
    EXPECT_EQ(game->SavedInt("level"), 1);
    // If one of those steps settled the battle again, it would show up as a second record here.
    EXPECT_EQ(game->analytics().Count("Track", "Victory"), 1);
}

TEST_F(LevelBattle, SkipAfterTheDecidingFightChangesNothing) {
    game->SetSavedBool("guide301", true);
    OpenMap();
    EnterBattle();
    SetAllEnemies(1);
    Challenge();
    // Five fights, each kills an enemy: the fifth decides.
    while (battle().core.alive_enemyCount > 0) game->Step();
    // The count reaches 0 while the fifth fight is still being animated, so the result is already
    // pending when this tap lands, and the tap must neither bring it forward nor pay twice.
    game->TapOrFail(Path(kBattle, "bottom/battling/skipBtn"));
    EXPECT_FALSE(Open(kVictory));
    game->RunSeconds(1.9);  // the fight's sequence (1.5 s) and 0.5 s
    EXPECT_FALSE(Open(kVictory));
    // The window is due 1.5 + 0.5 = 2.0 s after the deciding fight: still closed at 1.9 s, open at
    // 2.1 s.
    game->RunSeconds(0.2);
    EXPECT_TRUE(Open(kVictory));
    EXPECT_EQ(game->SavedInt("level"), 1);
}

TEST_F(LevelBattle, ClosingMidFightAbandonsItAndAReopenedBattleGetsNoStaleResult) {
    OpenMap();
    EnterBattle();
    SetAllEnemies(1);
    Challenge();
    // About 2.85 s after the challenge tap: the first fight began at about 1.8 s and the second is
    // not due before 4.0 s, so the close falls inside the first.
    game->RunSeconds(2.5);
    game->TapOrFail(Path(kBattle, "closeBtn"));
    EXPECT_FALSE(Open(kBattle));
    EXPECT_EQ(main().root->localScale.x, 1);
    // Without a parry the fifth fight would start at about 1.8 + 4 x 2.2 = 10.6 s and its result
    // follow 2 s later, so this wait reaches past the moment when a leftover result would appear.
    game->RunSeconds(15);
    EXPECT_FALSE(Open(kVictory) || Open(kDefeat));
    EXPECT_EQ(game->analytics().Count("Track", "Victory") + game->analytics().Count("Track", "Defeat"), 0);
    EXPECT_EQ(game->SavedInt("level"), 0);

    // Reopened and abandoned again before its own challenge: the first battle's steps are gone.
    EnterBattle();
    SetAllEnemies(1);
    Challenge();
    game->RunSeconds(2.5);
    game->TapOrFail(Path(kBattle, "closeBtn"));
    // Opened again straight after the close, while the steps of the abandoned fight would still
    // fall due. With no challenge this time, a result or a set isBattle could only come from them.
    EnterBattle();
    game->RunSeconds(15);
    EXPECT_TRUE(Open(kBattle));
    EXPECT_FALSE(Open(kVictory) || Open(kDefeat));
    EXPECT_FALSE(battle().isBattle);
    EXPECT_EQ(game->SavedInt("level"), 0);
}

TEST_F(LevelBattle, ABenchDropSwapsTheCardAndItsLargeFigure) {
    // Seven businesses give five team cards and two on the bench, so bench slot 0 holds entry 5 of
    // the role list.
    Boot(7);
    OpenMap();
    EnterBattle();
    ASSERT_EQ(battle().lbrList.size(), 7u);
    // Both roles are taken before the drag, since afterwards the two places hold each other's
    // role.
    auto benchRole = battle().grids[0]->LBR();
    auto cardRole = battle().player[2]->LBR();
    ASSERT_TRUE(benchRole && cardRole);
    const std::string benchSkeleton = Model::instance->profitDic.at(benchRole->id).skeleton;
    ASSERT_TRUE(game->harness().Drag(Path(kBattle, "bottom/roleBg/slot_0"),
                                     Path(kBattle, "center/playerContent/card_2")));
    game->RunSeconds(0.3);
    EXPECT_EQ(battle().player[2]->LBR(), benchRole);
    // A swap has to reach the card, its grid, the bench slot and the large figure alike; one left
    // out would show or field the wrong role.
    EXPECT_EQ(battle().roleItemGrids[2]->LBR(), benchRole);
    EXPECT_EQ(battle().grids[0]->LBR(), cardRole);
    EXPECT_EQ(battle().playerSkeleton[2]->skeletonDataName(), benchSkeleton);
    // The role list keeps its order: the victory figures ignore drag swaps.
    EXPECT_EQ(battle().lbrList[5], benchRole);

    // A team card onto another: the two exchange; dropped far from every card it flies back.
    auto first = battle().player[0]->LBR(), second = battle().player[1]->LBR();
    ASSERT_TRUE(game->harness().Drag(Path(kBattle, "center/playerContent/card_0"),
                                     Path(kBattle, "center/playerContent/card_1")));
    game->RunSeconds(0.3);
    EXPECT_EQ(battle().player[0]->LBR(), second);
    EXPECT_EQ(battle().player[1]->LBR(), first);
    ASSERT_TRUE(
        game->harness().Drag(Path(kBattle, "center/playerContent/card_3"), Path(kBattle, "closeBtn")));
    game->RunSeconds(0.3);
    // At rest the figure hangs under its card's mask at kIconPos. A missed drop has to restore
    // both the parent and the position.
    EXPECT_EQ(battle().player[3]->icon->node()->parent()->name, "mask");
    EXPECT_EQ(battle().player[3]->icon->node()->anchoredPosition, RoleItem::kIconPos);
}

TEST_F(LevelBattle, ADeadCardGreysWithinATenthOfASecond) {
    OpenMap();
    EnterBattle();
    SetAllEnemies(1);
    Challenge();
    RoleItem* e = battle().enemy[0];
    while (e->hp->text != "0") game->Step();
    // The loop above stops on the frame the health text turns 0, so the time is measured from the
    // death itself.
    game->RunSeconds(0.12);
    EXPECT_FLOAT_EQ(e->death->fillAmount, 1);
    EXPECT_EQ(e->frame->material, View::instance->gray);
    EXPECT_EQ(e->icon->GetCurrent(0), nullptr) << "the figure stops at once";
}

TEST_F(LevelBattle, FourBusinessesFightWithFourCards) {
    Boot(4);
    OpenMap();
    EnterBattle();
    EXPECT_EQ(battle().player.size(), 4u);
    // The fifth card's node stays in the window and is only switched off, while the player list
    // has no entry for it.
    EXPECT_FALSE(game->Find(Path(kBattle, "center/playerContent/card_4"))->activeSelf());
    SetAllEnemies(1);
    Challenge();
    ASSERT_TRUE(RunToResult());
    EXPECT_TRUE(Open(kVictory));
}

TEST_F(LevelBattle, TutorialSegmentsStartOnLevels1_6And12) {
    Boot(5, 30, 1);
    OpenMap();
    EnterBattle();
    EXPECT_TRUE(game->SavedBool("guide101"));
    // Boot saved the guide as 30; starting a segment overwrites it with the segment's number.
    EXPECT_EQ(game->SavedInt("guide"), 101);
    game->TapOrFail(Path(kBattle, "closeBtn"));

    Boot(5, 30, 6);
    OpenMap();
    game->TapOrFail(Path(kMap, "bg/startBtn"));
    // Steps frame by frame instead of using EnterBattle, whose closing waits would run past the
    // short time in which the auto button is still hidden. The limit is 200 frames, about 3.3 s.
    for (int i = 0; i < 200 && !Open(kBattle); ++i) game->Step();
    ASSERT_TRUE(Open(kBattle));
    EXPECT_FALSE(battle().autoBtn->activeSelf());
    game->RunSeconds(0.3);
    EXPECT_TRUE(battle().autoBtn->activeSelf());
    EXPECT_EQ(game->SavedInt("guide"), 201);
    EXPECT_TRUE(game->SavedBool("guide201"));
    game->RunSeconds(1);
    game->TapOrFail(Path(kBattle, "closeBtn"));

    Boot(5, 30, 12);
    OpenMap();
    EnterBattle();
    EXPECT_FALSE(battle().spikBtn->activeSelf());
    Challenge();
    // Still hidden 0.35 s after the challenge tap, and shown by 0.35 + 0.25 = 0.6 s.
    EXPECT_FALSE(battle().spikBtn->activeSelf());
    game->RunSeconds(0.25);
    EXPECT_TRUE(battle().spikBtn->activeSelf());
    EXPECT_EQ(game->SavedInt("guide"), 301);
}

TEST_F(LevelBattle, ArenaModeFightsProfitRivalsAndStartsNoTutorial) {
    game->SetSavedInt("guide", 30);
    ArenaEnemy rival;
    rival.playerRank = 7;
    rival.enemyRank = 3;
    rival.enemyIdArray = {5, 6, 7, 8, 9};
    rival.enemyPowerArray = {1, 1, 1, 1, 1};
    rival.award = {0, 300};
    // The rival has to be in place before the panel opens, because its presence turns the opening
    // into an arena battle.
    battle().arenaEnemy = rival;
    battle().OpenPanel(nullptr);
    game->RunSeconds(1.5);
    // Ranks are kept from 0 and shown from 1: 7 and 3 read as 8 and 4.
    EXPECT_EQ(game->Text(Path(kBattle, "bg/level")), "8 vs 4");
    // The negative x scale mirrors the rival's figure.
    EXPECT_EQ(battle().enemy[0]->icon->node()->localScale.x, -0.5f);
    // The third entry of enemyIdArray is 7, a key of the business table and not of a level's
    // enemies.
    EXPECT_EQ(battle().enemy[2]->name->text,
              Model::instance->GetLanguage(Model::instance->profitDic.at(7).name));
    Challenge();
    ASSERT_TRUE(RunToResult());
    EXPECT_TRUE(Open(kVictory));
    EXPECT_EQ(game->SavedInt("guide"), 30);
    EXPECT_EQ(game->SavedInt("level"), 0);
    // An arena win leaves the level's save and its analytics alone.
    EXPECT_EQ(game->analytics().Count("Track", "Victory"), 0);
    game->RunSeconds(3);
    game->TapOrFail(kVictory);
    game->RunSeconds(0.5);
    EXPECT_FALSE(Open(kBattle));
    EXPECT_FALSE(map().levelDialog->IsShowing());
    // The rival is dropped at the close; if it stayed, the next opening would still find it set.
    EXPECT_FALSE(battle().arenaEnemy.has_value());
}

}  // namespace
