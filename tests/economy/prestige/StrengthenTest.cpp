// The strengthen page: the first ten unbought upgrades, single purchases with their sweep and gold re-check,
// the buy-all and what each type of upgrade changes.
#include "economy/StrengthenPanelItem.h"
#include "engine/base/Format.h"
#include "engine/ui/Button.h"
#include "tests/economy/prestige/PrestigeGame.h"

namespace {

// Works with two numberings: Invests() is the whole table by index, Row() the rows of the page,
// where row 0 is the first upgrade not yet bought. After BuyFirst(20), Row(0) shows the record
// Invests()[20].
class Strengthening : public PrestigeGame {
  protected:
    void SetUp() override {
        PrestigeGame::SetUp();
        UnlockFeatures();
        HoldProduction();
    }

    // Marks the first `count` upgrades bought and shows the page again.
    static void BuyFirst(int count) {
        for (int i = 0; i < count; ++i)
            LocalData::SetBool("invest_" + std::to_string(Invests()[static_cast<size_t>(i)].id), true);
        Strengthen().UpdateShow();
    }
    static std::vector<Invest>& Invests() { return Model::instance->investArr; }
    static StrengthenPanelItem& Row(int i) { return *Strengthen().ItemArr.at(static_cast<size_t>(i)); }
    static std::string RowBtn(int i) {
        return std::string(kGift) +
               "/strengthenPanel(Clone)/scrollView/viewport/strengthenPanelItem(Clone)[" + std::to_string(i) +
               "]/btn";
    }
    // The row objects stay in ItemArr when there is nothing left for them to show, so its size
    // says nothing about the page.
    static int ShownRows() {
        int n = 0;
        for (auto& row : Strengthen().ItemArr) n += row->Shown() ? 1 : 0;
        return n;
    }
    void Open() {
        OpenTab("gift");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(Strengthen().root->activeSelf()) << "the strengthen toggle starts on";
    }
};

TEST_F(Strengthening, AnUpgradeForEveryItemShowsAndReachesEveryItem) {
    // Row id 6: every item's income x2.
    BuyFirst(6);
    Open();
    // These two checks pin the record on which the rest of the test relies.
    ASSERT_EQ(Row(0).invest->id, 6);
    ASSERT_EQ(Row(0).invest->compId, 10);
    // A missing sprite gives an empty name, so the test fails here instead of reading through a
    // null pointer.
    EXPECT_EQ(Row(0).icon->sprite ? Row(0).icon->sprite->name : "", "target_10");
    EXPECT_EQ(Row(0).name->text, Model::instance->GetLanguage(125));
    std::vector<BigNum::Value> before;
    for (int id = 0; id < ItemCount(); ++id) before.push_back(Item(id).ExtraProduct());
    SetGoldAnnounced(Invests()[6].amount);
    EventLog<int> bought(EventName::StrengthenLevelUp);
    game->TapOrFail(RowBtn(0));
    // The purchase takes effect after the row's sweep, which has ended by now.
    game->RunSeconds(0.5);
    for (int id = 0; id < ItemCount(); ++id)
        EXPECT_TRUE(SameBig(Item(id).ExtraProduct(), BigNum::Multiply(before[static_cast<size_t>(id)], 2.f)))
            << id;
    EXPECT_TRUE(game->SavedBool("invest_6"));
    EXPECT_TRUE(SameBig(Panel().Gold(), {0, 0}));
    EXPECT_EQ(bought.calls.size(), 1u);
    // Counts the one real purchase; the six upgrades marked by BuyFirst are not in it.
    EXPECT_EQ(game->SavedInt("investmentCount"), 1);
    EXPECT_EQ(game->SavedInt("investmentMaxId"), 6);
    EXPECT_EQ(Row(0).invest->id, 7) << "the rows move up";
}

// Calls Apply directly, so the effect is tested without a price, a sweep or a saved flag.
TEST_F(Strengthening, CostCutsAndHonourUpgrades) {
    // Row 2 cuts item 0's cost base by 30 %; row 21 raises the honour by half.
    BuyFirst(2);
    const BigNum::Value cost = Item(0).UpLvCost();
    StrengthenPanel::Apply(Invests()[2]);
    // A cut of 30 % leaves 0.7 of the cost, so 100 would become 70. The tolerance allows for
    // rounding.
    EXPECT_NEAR(AsDouble(Item(0).UpLvCost()), AsDouble(cost) * 0.7, AsDouble(cost) * 1e-5);
    Tsg().SetHonor({10, 0});
    StrengthenPanel::Apply(Invests()[21]);
    // 10 raised by half is 15, and it is both saved and shown.
    EXPECT_TRUE(SameBig(game->SavedBigNum("honor"), {15, 0}));
    EXPECT_EQ(Tsg().curHonorText->text, "15");
}

// The tap is accepted with just enough gold, but the gold drops to 1 while the sweep runs. The
// second check then refuses the purchase: no flag, no charge, and the row, faded by the sweep, is
// visible again.
TEST_F(Strengthening, TheGoldIsCheckedAgainAfterTheSweep) {
    Open();
    SetGoldAnnounced(Invests()[0].amount);
    game->TapOrFail(RowBtn(0));
    game->RunSeconds(0.2);
    Panel().SetGold({1, 0});  // spent meanwhile
    game->RunSeconds(0.4);
    EXPECT_FALSE(game->SavedBool("invest_0"));
    EXPECT_FLOAT_EQ(Row(0).cg->alpha, 1) << "the row shows again";
    EXPECT_TRUE(SameBig(Panel().Gold(), {1, 0}));
}

TEST_F(Strengthening, BuyAllShowsFromId20AndChargesTheCoveredRowsOnce) {
    BuyFirst(19);
    Open();
    // The button is hidden by scale 0 and not by switching its node off, so the tests look at the
    // scale.
    EXPECT_EQ(Strengthen().btn->node()->localScale.x, 0) << "row 0 is id 19";
    BuyFirst(20);
    Strengthen().OpenPanel();
    EXPECT_EQ(Strengthen().btn->node()->localScale.x, 1) << "row 0 is id 20";
    EXPECT_FLOAT_EQ(Strengthen().scrollRect->node()->sizeDelta.y, 1175);

    // Three rows priced 10, 20 and 10 with 35 gold: the first two, 30 charged once at the end.
    Invests()[20].amount = {10, 0};
    Invests()[21].amount = {20, 0};
    Invests()[22].amount = {10, 0};
    // The rows were filled with the old prices, so the page is refreshed before the gold is set.
    Strengthen().UpdateShow();
    // 35 - 10 = 25, then 25 - 20 = 5. The third row costs 10, which the remaining 5 can't cover,
    // so it stays unbought.
    SetGoldAnnounced({35, 0});
    ASSERT_TRUE(Strengthen().btn->interactable);
    EventLog<int> bought(EventName::StrengthenLevelUp);
    game->TapOrFail(std::string(kGift) + "/strengthenPanel(Clone)/investBtn");
    game->RunSeconds(0.4);
    EXPECT_TRUE(SameBig(Panel().Gold(), {35, 0})) << "nothing is charged before the end";
    game->RunSeconds(0.6);
    EXPECT_TRUE(game->SavedBool("invest_20"));
    EXPECT_TRUE(game->SavedBool("invest_21"));
    EXPECT_FALSE(game->SavedBool("invest_22"));
    // One event for each upgrade, although the gold is charged in a single sum.
    EXPECT_EQ(bought.calls.size(), 2u);
    EXPECT_TRUE(SameBig(Panel().Gold(), {5, 0}));
    EXPECT_EQ(Row(0).invest->id, 22);
    EXPECT_FALSE(Strengthen().BuyAllRunning());
}

// The end of the table: fewer upgrades are left than the page has rows, and after the buy-all none
// at all.
TEST_F(Strengthening, FewRowsLeftOrNone) {
    const int n = static_cast<int>(Invests().size());
    BuyFirst(n - 3);
    Open();
    EXPECT_EQ(ShownRows(), 3);
    SetGoldAnnounced({1, 40});
    game->TapOrFail(std::string(kGift) + "/strengthenPanel(Clone)/investBtn");
    game->RunSeconds(1.2);
    EXPECT_EQ(ShownRows(), 0) << "the buy-all covered only the rows on show";
    EXPECT_EQ(game->SavedInt("investmentCount"), 3);
    // With no row left the handler has no first upgrade to compare with the gold. It has to switch
    // the button and the red dot off, however much gold there is.
    Strengthen().UpdateStateHandler(Panel().Gold());
    EXPECT_FALSE(Strengthen().btn->interactable);
    EXPECT_FALSE(Panel().giftRed->activeSelf());
}

// Two ways of buying overlap on the same row. The upgrade must be granted once, and a charge
// larger than the remaining gold must not make it negative.
TEST_F(Strengthening, APurchaseIsBoundToItsRowAndNeverBoughtTwiceNorBelowZero) {
    BuyFirst(20);
    Open();
    Invests()[20].amount = {10, 0};
    Invests()[21].amount = {20, 0};
    Strengthen().UpdateShow();
    SetGoldAnnounced({35, 0});
    // A row tap, then a buy-all during its sweep: the buy-all takes the row, the tap buys nothing more.
    game->TapOrFail(RowBtn(0));
    game->TapOrFail(std::string(kGift) + "/strengthenPanel(Clone)/investBtn");
    game->TapOrFail(RowBtn(1));  // refused while the buy-all runs
    game->RunSeconds(0.35);
    // The buy-all owes 10 + 20 = 30 but finds 15. Both upgrades are still granted, and the gold
    // ends at 0 instead of -15.
    Panel().SetGold({15, 0});  // gold spent elsewhere before the charge
    game->RunSeconds(1);
    EXPECT_TRUE(game->SavedBool("invest_20"));
    EXPECT_TRUE(game->SavedBool("invest_21"));
    // One for id 20, which the tap and the buy-all both wanted, and one for id 21, whose own tap
    // was refused.
    EXPECT_EQ(game->SavedInt("investmentCount"), 2) << "each upgrade once";
    EXPECT_TRUE(SameBig(Panel().Gold(), {0, 0})) << "the charge stops at 0";
}

}  // namespace
