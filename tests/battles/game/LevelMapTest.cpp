// The chapter map and its flow around a level: nodes, pointer, bubble, dialogs, the strike, the progress.
#include "battles/EnterLevelAnim.h"
#include "tests/battles/game/BattleGame.h"

namespace {

class LevelMap : public BattleGame {
  protected:
    // Wins the current level at once (the skip path) and taps the victory window when it takes taps.
    void WinLevel() {
        EnterBattle();
        SetAllEnemies(1);
        Challenge();
        // About 0.45 s after the challenge tap, before the first fight starts, so the skip decides
        // the whole battle.
        game->RunSeconds(0.1);
        // Calls the click handler directly, so the win does not depend on the skip button being on
        // show.
        battle().OnSkipClick();
        ASSERT_TRUE(Open(kVictory));
        game->RunSeconds(2.6);
        game->TapOrFail(kVictory);
        game->RunSeconds(0.5);
    }
};

TEST_F(LevelMap, AFreshGameShowsTheFirstChapter) {
    OpenMap();
    // Chapters count from 1 and level ids from 0, so chapter 1 holds ids 0 to 9.
    EXPECT_EQ(map().chapter, 1);
    ASSERT_EQ(map().levelItemList.size(), 10u);
    EXPECT_EQ(map().curLevelItem, map().levelItemList[0].get());
    EXPECT_EQ(map().pointer->localScale.x, 0) << "no pointer on a chapter's first level";
    // The bubble sits over the chapter's first boss level (id 4, "全体收益x1.5").
    EXPECT_EQ(map().rewardText->text, "全体收益x1.5");
    EXPECT_EQ(map().reward->anchoredPosition,
              (map().levelItemList[4]->rect->anchoredPosition + eng::Vec2{0, 130}));
    EXPECT_EQ(map().reward->localScale.x, 1) << "popped in";
    EXPECT_TRUE(map().levelItemList[4]->skeleton) << "a coming boss shows its figure";
    // A node carries either a figure or an image, and a boss still to come has the figure.
    EXPECT_FALSE(map().levelItemList[4]->image);
    EXPECT_EQ(game->Text(Path(kMap, "bg/startBtn/Text")), Model::instance->GetLanguage(129));
    EXPECT_EQ(map().levelText->text, eng::Format(Model::instance->GetLanguage(340), 1));
    // The close button turns the level tab off, which closes the map.
    game->TapOrFail(Path(kMap, "bg/map/top/closeBtn"));
    game->RunSeconds(0.5);
    EXPECT_FALSE(Open(kMap));
    EXPECT_FALSE(main().levelTg->isOn());
}

TEST_F(LevelMap, GoldBubblesShowWholeMinutes) {
    // Minutes are rounded down: 1800 / 60 = 30, and 90 / 60 = 1.5 shows as 1.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{1800, "30分钟收益"}, {90, "1分钟收益"}};
    for (const Case& c : cases) {
        // The boss node keeps its record: the new award shows at the next placement of the bubble.
        map().levelItemList[4]->chapter->award = {0, c.seconds};
        // Selecting the level that is already current leaves the progress alone but places the
        // bubble again, which rebuilds its text.
        map().SelecteCurLevel(map().curLevelItem);
        game->RunSeconds(0.1);
        EXPECT_EQ(map().rewardText->text, c.text);
    }
}

TEST_F(LevelMap, TheDialogBeforeALevelTypesAndATapShowsTheNextLineAtOnce) {
    OpenMap();
    game->TapOrFail(Path(kMap, "bg/startBtn"));
    ASSERT_TRUE(map().levelDialog->IsShowing());
    ASSERT_EQ(map().levelDialog->d->id, 0);
    game->RunSeconds(0.2);
    const std::string& first = Model::instance->GetLanguage(Model::instance->dialogDic.at(0).word[0][1]);
    // The typed part is a prefix of the whole line, so comparing lengths is enough to tell that
    // typing goes on.
    EXPECT_LT(map().levelDialog->des->text.size(), first.size()) << "still typing";
    game->TapOrFail(kDialog);
    EXPECT_EQ(map().levelDialog->dialogIndex, 1);
    EXPECT_EQ(map().levelDialog->dialogContent->localScale.x, -1) << "odd lines speak from the other side";
    // A second start tap is out of reach (the box covers the map); after the last line the strike runs once.
    game->TapOrFail(kDialog);
    // The dialog has three lines, so the third tap in all, made on index 2, closes it and starts
    // the strike.
    game->TapOrFail(kDialog);
    EXPECT_FALSE(map().levelDialog->IsShowing());
    EXPECT_TRUE(map().enterAnim->IsPlaying());
    game->RunSeconds(1.5);
    EXPECT_TRUE(Open(kBattle));
    EXPECT_EQ(battle().Serial(), 1);
}

TEST_F(LevelMap, ADoubleStartTapStrikesOnce) {
    Boot(5, 30, 1);  // level 1 has no dialog before it
    OpenMap();
    game->TapOrFail(Path(kMap, "bg/startBtn"));
    game->Step();
    // Uses the plain Tap, because the button need not be reachable any more once the strike has
    // begun.
    game->Tap(Path(kMap, "bg/startBtn"));
    game->RunSeconds(1.5);
    EXPECT_TRUE(Open(kBattle));
    // Serial goes up with each opening, so a second strike would leave 2 here even though only one
    // window shows.
    EXPECT_EQ(battle().Serial(), 1) << "opened once";
}

TEST_F(LevelMap, FinishLevelOncePerVictoryAndNoneWhenTheStoredValueIsReapplied) {
    BattleEventLog<int> finished(EventName::FinishLevel);
    // Running Start again applies the stored level 0 once more; that is no victory and must stay
    // silent.
    map().Start();
    EXPECT_TRUE(finished.calls.empty());
    auto seenLevel = std::make_shared<int>(-1);
    // This listener reads the save from inside the event, which shows the order of announcing and
    // storing. It is keyed to the test object and is removed again below, before that object goes
    // away.
    EventCenter::AddListener<int>(EventName::FinishLevel, this,
                                  [seenLevel](int) { *seenLevel = LocalData::GetInt("level"); });
    OpenMap();
    WinLevel();
    EventCenter::RemoveAllOf(this);
    ASSERT_EQ(finished.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(finished.calls[0]), 1);
    // The event carries the new count, 1, while the save still holds 0. A listener that needs the
    // new count has to take it from the argument.
    EXPECT_EQ(*seenLevel, 0) << "listeners read the old count";
    EXPECT_EQ(game->SavedInt("level"), 1);
}

TEST_F(LevelMap, AChaptersLastLevelShowsTheBannerThenTheNewChapter) {
    // Level 9 is the last of chapter 1, so winning it stores 10, the first id of chapter 2.
    Boot(5, 30, 9);
    OpenMap();
    ASSERT_EQ(map().chapter, 1);
    WinLevel();
    EXPECT_EQ(game->SavedInt("level"), 10);
    EXPECT_EQ(map().chapter, 1) << "the map keeps the finished chapter until the banner's button";
    const std::string banner = "Canvas/nextChapter(Clone)";
    ASSERT_NE(game->Find(banner), nullptr);
    EXPECT_EQ(game->Text(banner + "/Image/Text"), Model::instance->GetLanguage(337));
    game->RunSeconds(0.5);
    game->TapOrFail(banner + "/btn");
    game->RunSeconds(0.1);
    EXPECT_EQ(game->Find(banner), nullptr);
    EXPECT_EQ(map().chapter, 2);
    EXPECT_EQ(map().curLevelItem->Id(), 10);
    EXPECT_EQ(map().map->sprite,
              eng::SpriteCatalog::LoadSprite("ChapterMap/" + Model::instance->chapterDic.at(10).chapterMap));
    // The dialog after the level waits for the banner: it plays only once the new chapter is on
    // the map.
    ASSERT_TRUE(map().levelDialog->IsShowing());
    EXPECT_EQ(map().levelDialog->d->id, 101) << "the dialog after level 9: (9 + 1) x 10 + 1";
}

TEST_F(LevelMap, EveryLevelClearedShowsTheLastChapterDone) {
    // The same map straight after the last victory and at the next start: every node cleared, no boss left.
    auto expectAllCleared = [this](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(map().chapter, 10);
        ASSERT_EQ(map().levelItemList.size(), 10u);
        for (auto& item : map().levelItemList) {
            ASSERT_TRUE(item->image) << item->Id();
            EXPECT_EQ(item->image->sprite, battles::AtlasSprite("通过后暂时")) << item->Id();
            EXPECT_FALSE(item->skeleton) << item->Id();
        }
        EXPECT_FALSE(map().startBtn->activeSelf());
        EXPECT_FALSE(map().light->node()->activeSelf());
        EXPECT_EQ(map().reward->localScale.x, 0);
        EXPECT_EQ(map().pointer->localScale.x, 0);
    };
    Boot(5, 30, 99);
    OpenMap();
    WinLevel();
    EXPECT_EQ(game->SavedInt("level"), 100);
    EXPECT_EQ(game->Find("Canvas/nextChapter(Clone)"), nullptr) << "no banner after the last level";
    ASSERT_TRUE(map().levelDialog->IsShowing());
    EXPECT_EQ(map().levelDialog->d->id, 1001);
    expectAllCleared("after the last victory");

    Boot(5, 30, 100);
    OpenMap();
    expectAllCleared("at the next start");
}

}  // namespace
