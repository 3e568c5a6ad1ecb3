// The chapter map and its flow around a level: nodes, pointer, bubble, dialogs, the strike, the progress.
#include "battles/LevelDialog.h"
#include "battles/LevelItem.h"
#include "tests/battles/game/BattleGame.h"

namespace {

using LevelMap = BattleGame;

TEST_F(LevelMap, AFreshGameShowsTheFirstChapter) {
    OpenMap();
    EXPECT_EQ(map().chapter, 1);
    ASSERT_EQ(map().levelItemList.size(), 10u);
    EXPECT_EQ(map().curLevelItem, map().levelItemList[0].get());
    EXPECT_EQ(map().pointer->localScale.x, 0) << "no pointer on a chapter's first level";
    // The bubble sits over the chapter's first boss level (id 4, "全体收益x1.5").
    EXPECT_EQ(map().rewardText->text, "全体收益x1.5");
    EXPECT_EQ(map().reward->anchoredPosition,
              (map().levelItemList[4]->rect->anchoredPosition + eng::Vec2{0, 130}));
    EXPECT_EQ(game->Text(Path(kMap, "bg/startBtn/Text")), Model::instance->GetLanguage(129));
}

}  // namespace
