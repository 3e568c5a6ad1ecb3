// Production targets: rows finished by level changes, their bonuses, the toast, the target query the items
// use and the gift tab's target page.
#include "economy/TargetPanelTargetItem.h"
#include "economy/TargetProfitItem.h"
#include "engine/base/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/economy/prestige/PrestigeGame.h"

namespace {

// Plays level changes on the running game and checks what they do to the target rows. SetCurLv is
// the way in: rows the new level reaches are saved as finished, their bonuses are applied, and the
// item moves on to its next row. Lists 0 to 9 belong to single items and list 10 to all items
// together. The rows sit in the shared model, while the finished flags are saved values, so a test
// may change either side directly and then has to ask the item or the page to refresh. Production
// is held so that only the levels move.
class ProductionTargets : public PrestigeGame {
  protected:
    void SetUp() override {
        PrestigeGame::SetUp();
        HoldProduction();
    }

    // Gives the live rows of the model, not a copy: a test that writes through this reference
    // changes what the game reads from then on. An unknown list number throws.
    static std::vector<std::vector<float>>& Rows(int list) { return Model::instance->targetDic.at(list); }
    static std::string RowKey(int list, int row) { return eng::Format("target_{0}_{1}", list, row); }
    // Writes only the saved flags. No bonus, toast or event comes with them, so the item or the
    // page shows them after UpdateTargetLv or UpdateTargetShow.
    static void FinishFirst(int list, int count) {
        for (int i = 0; i < count; ++i) LocalData::SetBool(RowKey(list, i), true);
    }
    static int Shown() {
        int n = 0;
        for (auto& slot : Targets().targetItemList) n += slot->root->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(ProductionTargets, AJumpFinishesEveryReachedRowWithItsBonusToastAndEvent) {
    ProfitItem& item = Item(0);
    // Both baselines are read before the levels change, because the bonuses multiply whatever the
    // item already has.
    const BigNum::Value product = item.ExtraProduct();
    const float accel = item.ExtraProduceAccel();
    // Level 9 is still below the first row at 25. The log starts after this call, so it holds just
    // the events of the jump from 9 to 60.
    item.SetCurLv(9);
    EventLog<int> finished(EventName::FinishTarget);
    item.SetCurLv(60);
    // Rows 25 (speed x2) and 50 (income x2, power rate 0.15) of item 0; 100 is still ahead.
    EXPECT_TRUE(game->SavedBool(RowKey(0, 0)));
    EXPECT_TRUE(game->SavedBool(RowKey(0, 1)));
    EXPECT_FALSE(game->SavedBool(RowKey(0, 2)));
    EXPECT_EQ(finished.calls.size(), 2u);
    EXPECT_EQ(TargetPanel::FinishTargets(), 2);
    EXPECT_FLOAT_EQ(item.ExtraProduceAccel(), accel * 2);
    EXPECT_TRUE(SameBig(item.ExtraProduct(), BigNum::Multiply(product, 2.f)));
    // The item now stands between two rows: 50 is behind it, 100 ahead, and index 2 is the row
    // still to finish.
    EXPECT_EQ(item.targetLv, 100);
    EXPECT_EQ(item.lastTargetLv, 50);
    EXPECT_EQ(item.targetIndex, 2);
    // The last toast stays: the 50 row.
    TargetFinishWindow& toast = *View::instance->targetFinishWindow;
    EXPECT_TRUE(toast.isShowing);
    EXPECT_EQ(toast.infoText->text, "等级达到50");
    EXPECT_EQ(toast.rewardText->text, "产出收益x2");
    game->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(toast.root->anchoredPosition.x, TargetFinishWindow::kShownX);
    // 2.8 seconds after the jump the toast has slid in, waited and gone back to x 0.
    game->RunSeconds(2.5);
    EXPECT_FALSE(toast.isShowing);
    EXPECT_FLOAT_EQ(toast.root->anchoredPosition.x, 0);
    EXPECT_EQ(Targets().totalText->text, eng::Format("2/{0}", Targets().totalTargets));
}

TEST_F(ProductionTargets, ARowMayBoostAnotherItemWhileTheLevelledOneFlashes) {
    // Column 1 of a row names the item that gets the bonus. It can differ from the list the row
    // stands in, whose item supplies the level.
    Rows(3)[0][1] = 5;  // item 3's first row speeds up item 5
    const float accel5 = Item(5).ExtraProduceAccel(), accel3 = Item(3).ExtraProduceAccel();
    Item(3).SetCurLv(25);
    EXPECT_FLOAT_EQ(Item(5).ExtraProduceAccel(), accel5 * 2);
    EXPECT_FLOAT_EQ(Item(3).ExtraProduceAccel(), accel3);
    EXPECT_EQ(Item(3).targetIndex, 1) << "the levelled item moves on to its next target";
    EXPECT_FLOAT_EQ(Item(3).white->color.a, 0.8f) << "and flashes";
}

TEST_F(ProductionTargets, AllItemsRowsFinishOnALevelChangeOnceEveryItemIsHighEnough) {
    // The levels go straight into the save, past SetCurLv, so no row is checked. The restart then
    // makes the items load them.
    for (int id = 0; id < ItemCount(); ++id) LocalData::SetInt("profitItemLv_" + std::to_string(id), 10);
    LocalData::SetInt("profitItemLv_7", 9);
    Restart();
    EXPECT_FALSE(game->SavedBool(RowKey(10, 0))) << "standing high enough at start-up finishes nothing";
    Item(0).SetCurLv(11);
    EXPECT_FALSE(game->SavedBool(RowKey(10, 0))) << "item 7 is at 9";
    // Item 4 is not levelled in this test, so a change in its product can only come from the row
    // for all items.
    const BigNum::Value product = Item(4).ExtraProduct();
    // Item 7 was the last one below 10. Any item's level change runs the check, but the lowest
    // level decides it.
    Item(7).SetCurLv(10);
    EXPECT_TRUE(game->SavedBool(RowKey(10, 0)));
    EXPECT_FALSE(game->SavedBool(RowKey(10, 1)));
    EXPECT_TRUE(SameBig(Item(4).ExtraProduct(), BigNum::Multiply(product, 3.f))) << "every item x3";
    EXPECT_EQ(Panel().targetEff->localScale.x, 1) << "the all-items effect plays";
}

TEST_F(ProductionTargets, ASpeedRowShortensTheRunningCycle) {
    ProfitItem& item = Item(0);
    item.noteTotalTime = 8;
    item.timer = 6;
    item.SetCurLv(25);  // speed x2: a running cycle loses half its full length
    // 6 - 8 / 2 = 2. Halving the time left instead would give 3.
    EXPECT_FLOAT_EQ(item.timer, 2);
}

TEST_F(ProductionTargets, TheQueryReportsTheNextRowOrNothingOnceAllAreFinished) {
    // Starting from -1 shows that the query writes all three results, also when there is nothing
    // to report.
    int lv = -1, last = -1, index = -1;
    TargetPanel::Target(0, lv, last, index);
    EXPECT_EQ(std::tie(lv, last, index), std::make_tuple(25, 0, 0));
    FinishFirst(0, static_cast<int>(Rows(0).size()));
    TargetPanel::Target(0, lv, last, index);
    // Index 0 is also the answer for the first row, as above, so a level of 0 is what tells that
    // no row is left.
    EXPECT_EQ(std::tie(lv, last, index), std::make_tuple(0, 0, 0));
    // The flags were written behind the item's back, so it has to be told to look again.
    Item(0).UpdateTargetLv();
    EXPECT_EQ(Item(0).targetPoint->localScale.x, 0) << "no pips once every row is done";
    Rows(2).clear();
    Item(2).UpdateTargetLv();
    EXPECT_EQ(Item(2).targetPoint->localScale.x, 0) << "nor for an item without rows";
}

TEST_F(ProductionTargets, NextBuysUpToTheTarget) {
    // The mode goes into the panel's field and into the broadcast, so code that reads either of
    // them sees Next.
    Panel().upLvType = GamePanel::UpLvType::Next;
    EventCenter::Broadcast(EventName::ChangeLerpLv, GamePanel::UpLvType::Next);
    // Item 0 starts at level 1, and 25 - 1 = 24 levels are missing to the first row.
    EXPECT_EQ(Item(0).lerpLv, 24);
    // A BigNum is a number and a power of 1000, so this is 1 x 1000^8, plenty for 24 levels at
    // once.
    SetGoldAnnounced({1, 8});
    ShowItem(0);
    game->TapOrFail(ItemPath(0) + "/upLvBtn");
    EXPECT_EQ(Item(0).CurLv(), 25);
    EXPECT_TRUE(game->SavedBool(RowKey(0, 0)));
    EXPECT_EQ(Item(0).lerpLv, 25) << "on to 50";
}

TEST_F(ProductionTargets, PipsCountEachRowOnceAndRestartOnAGroupEnd) {
    ProfitItem& item = Item(0);
    item.SetCurLv(25);  // row 0: [5] = 0, a new group
    // Column 5 decides the pips: 0 sets the count back to 0, 1 adds one. After the rows at 25, 50
    // and 100 the saved count is therefore 2, not 3.
    EXPECT_EQ(game->SavedInt("profitTargetPoint_0"), 0);
    item.SetCurLv(50);  // row 1: [5] = 1
    EXPECT_EQ(game->SavedInt("profitTargetPoint_0"), 1);
    item.UpdateTargetLv();
    EXPECT_EQ(game->SavedInt("profitTargetPoint_0"), 1) << "a row counts once";
    item.SetCurLv(100);
    EXPECT_EQ(game->SavedInt("profitTargetPoint_0"), 2);
}

TEST_F(ProductionTargets, ThePageShowsProgressTabsAndPagesOfTen) {
    UnlockFeatures();
    HoldProduction();
    int all = 0;
    // The total runs over every list, the one for all items included.
    for (const auto& [k, rows] : Model::instance->targetDic) all += static_cast<int>(rows.size());
    EXPECT_EQ(Targets().totalText->text, eng::Format("0/{0}", all));

    OpenTab("gift");
    game->TapOrFail(std::string(kGift) + "/btns/targetBtn");
    EXPECT_TRUE(Targets().root->activeSelf());
    EXPECT_FALSE(Strengthen().root->activeSelf());
    EXPECT_EQ(Targets().shownId, 0);
    EXPECT_EQ(Shown(), 10);
    EXPECT_EQ(Targets().targetItemList[0]->countText->text, "Lv.25");
    EXPECT_EQ(Targets().targetItemList[0]->docText->text, "产出速度x2");
    EXPECT_EQ(Targets().targetItemList[1]->docText->text, "产出收益x2");
    EXPECT_EQ(Targets().allProfitImg->localScale.x, 0);

    // A list of 25 rows: ten finished show rows 0-9 checked; twenty finished show rows 10-15.
    Rows(0).resize(25);
    FinishFirst(0, 10);
    LocalData::SetInt("profitItemLv_0", 500);
    // Flags and level were saved directly, so the page is redrawn by hand. With exactly ten rows
    // finished it still shows the first ten and does not turn the page yet.
    Targets().UpdateTargetShow(0);
    EXPECT_EQ(Shown(), 10);
    EXPECT_EQ(Targets().targetItemList[9]->countText->text, "Lv.450");
    EXPECT_EQ(Targets().targetItemList[9]->checkImage->localScale.x, 1);
    FinishFirst(0, 20);
    Targets().UpdateTargetShow(0);
    EXPECT_EQ(Shown(), 6);
    EXPECT_EQ(Targets().targetItemList[0]->countText->text, "Lv.500");
    EXPECT_EQ(Targets().targetItemList[5]->countText->text, "Lv.1000");
    // The check mark follows the item's level, not the saved flag: this row is among the twenty
    // flagged as finished, yet it stays unchecked.
    EXPECT_EQ(Targets().targetItemList[5]->checkImage->localScale.x, 0) << "level 500 has not reached 1000";

    // The all-items button: every slot shows the first unfinished all-items row for its item.
    game->TapOrFail(std::string(kGift) + "/targetPanel(Clone)/totalProfit");
    // 10 is the number of the list for all items, one past the last item's own list.
    EXPECT_EQ(Targets().shownId, 10);
    EXPECT_EQ(Targets().allProfitImg->localScale.x, 1);
    EXPECT_EQ(Targets().levelText->text, eng::Format(Model::instance->GetLanguage(175), 10));
    EXPECT_EQ(Targets().targetItemList[0]->checkImage->localScale.x, 1) << "item 0 at 500";
    EXPECT_EQ(Targets().targetItemList[1]->checkImage->localScale.x, 0) << "item 1 is locked";
    // Tapping an item tab shows its page.
    game->TapOrFail(std::string(kGift) +
                    "/targetPanel(Clone)/profitScrollView/viewport/targetPanelProfitItem(Clone)[1]");
    EXPECT_EQ(Targets().shownId, 1);
    EXPECT_TRUE(Targets().profitItemList[1]->isYellow);
}

}  // namespace
