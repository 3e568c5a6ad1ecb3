// The shop's promotion and awaken pages.
#include "economy/AwakenPanel.h"
#include "economy/AwakenPanelItem.h"
#include "economy/PromotionPanel.h"
#include "economy/PromotionPanelItem.h"
#include "tests/economy/prestige/PrestigeGame.h"

namespace {

// The setup order matters: unlocking the features restarts the game, so production is held after
// it. A test that restarts again has to hold it again.
class ShopPages : public PrestigeGame {
  protected:
    void SetUp() override {
        PrestigeGame::SetUp();
        UnlockFeatures();
        HoldProduction();
    }
    static PromotionPanel& Promotion() { return *Shop().promotionPanel; }
    static AwakenPanel& Awaken() { return *Shop().awakePanel; }
    // The rows are clones with the same name, so the index in brackets picks one of them.
    static std::string OfferBtn(int i) {
        return std::string(kShop) + "/promotionPanel(Clone)/scrollView/viewport/promotionPanelItem(Clone)[" +
               std::to_string(i) + "]/btn";
    }
    // Takes the name of the page's toggle under "btns", which is "promotionBtn" or "awakeBtn". The
    // shop's opening animation has ended by the time it is tapped.
    void OpenPage(const char* toggle) {
        OpenTab("shop");
        game->TapOrFail(std::string(kShop) + "/btns/" + toggle);
    }
};

TEST_F(ShopPages, IncomeOffersMultiplyEveryItemAndTheRunningProduct) {
    // The page's construction is the first read on a new game: it stores {1, 0}.
    EXPECT_TRUE(LocalData::HasBigNum("promotionBuffCount"));
    EXPECT_TRUE(SameBig(game->SavedBigNum("promotionBuffCount"), {1, 0}));
    EXPECT_EQ(Promotion().buffCountText->text, "1");
    OpenPage("promotionBtn");
    EXPECT_EQ(Promotion().root->localScale.x, 1);
    // Exactly the sum of both prices, 300 + 800, so the balance must end at 0.
    Panel().SetDiamond(1100);
    const BigNum::Value product = Item(2).ExtraProduct();
    game->TapOrFail(OfferBtn(0));  // x2 for 300
    game->TapOrFail(OfferBtn(1));  // x3 for 800
    EXPECT_EQ(Panel().Diamond(), 0);
    // The factors multiply and don't add up: 1 x 2 x 3 = 6, where a sum of the two would give 5.
    EXPECT_TRUE(SameBig(game->SavedBigNum("promotionBuffCount"), {6, 0}));
    EXPECT_EQ(Promotion().buffCountText->text, "6");
    EXPECT_EQ(Promotion().countText->text, "0");
    EXPECT_TRUE(SameBig(Item(2).ExtraProduct(), BigNum::Multiply(product, 6.f)));

    game->TapOrFail(OfferBtn(0));
    EXPECT_EQ(Panel().Diamond(), 0) << "too few diamonds: nothing spent";
    EXPECT_TRUE(SameBig(game->SavedBigNum("promotionBuffCount"), {6, 0}));
}

// An hour offer pays the income of its parm, which is in seconds. The text shows fractions of an
// hour while the event carries whole hours: 5400 s reads as 1.5 hours but is reported as 1.
TEST_F(ShopPages, HourOffersPayTheIncomeOfTheirHours) {
    SaveOpenItems(3);
    Restart();
    HoldProduction();
    OpenPage("promotionBtn");
    struct Case {
        int offer;
        int seconds;  // 0: as the table has it
        int hours;
        const char* des;
    } cases[] = {{4, 0, 2, "获得 2 小时收益"}, {3, 5400, 1, "获得 1.5 小时收益"}};
    for (const Case& c : cases) {
        PromotionPanelItem& row = *Promotion().itemList.at(static_cast<size_t>(c.offer));
        if (c.seconds) row.diamondShop.parm = c.seconds;
        // Redraws the row, since its text was made from the old number of seconds.
        row.RushItem();
        EXPECT_EQ(row.desText->text, c.des);
        Panel().SetDiamond(row.diamondShop.price);
        const BigNum::Value gold = Panel().Gold();
        // Worked out before the tap, from the same state the purchase will see.
        const BigNum::Value pay = Panel().Income(row.diamondShop.parm);
        EventLog<int> hours(EventName::BuyHourIncome);
        game->TapOrFail(OfferBtn(c.offer));
        // Compared with a tolerance of 1e-5 of the pay, because rounding may differ between the
        // two ways of adding.
        EXPECT_NEAR(AsDouble(Panel().Gold()), AsDouble(BigNum::Add(gold, pay)), AsDouble(pay) * 1e-5);
        ASSERT_EQ(hours.calls.size(), 1u);
        EXPECT_EQ(std::get<0>(hours.calls[0]), c.hours);
        EXPECT_EQ(Panel().Diamond(), 0);
    }
    game->RunSeconds(1);  // the coins fly in
}

// Each level doubles the item's income and takes the next price from the record. After the last
// price the button stays off, whatever the gold.
TEST_F(ShopPages, AwakeningCostsGoldAndStopsAtItsLastPrice) {
    OpenPage("awakeBtn");
    AwakenPanelItem& row = *Awaken().itemList.at(0);
    EXPECT_TRUE(Awaken().root->activeSelf());
    // The fourth mark stands for four doublings: 2, 4, 8, 16. It is read before the record is cut
    // to three prices.
    EXPECT_EQ(row.buffText[3]->text, "16x");
    row.price.resize(3);  // a record with three prices
    SetGoldAnnounced({1, 0});
    // Redraws the row so that the button is judged by the shortened price list.
    row.RushItem();
    EXPECT_FALSE(row.btn->interactable) << "the first level costs more than 1 gold";

    const BigNum::Value product = Item(0).ExtraProduct();
    for (int level = 0; level < 3; ++level) {
        // Exactly the price: the button takes it and leaves nothing.
        SetGoldAnnounced(row.price[static_cast<size_t>(level)]);
        ASSERT_TRUE(row.btn->interactable) << level;
        game->TapOrFail(std::string(kShop) +
                        "/awakenPanel(Clone)/scrollView/viewport/awakenPanelItem(Clone)[0]/btn");
        EXPECT_TRUE(SameBig(Panel().Gold(), {0, 0})) << level;
    }
    // More than enough gold, so the button can be off only because the levels have run out.
    SetGoldAnnounced({1, 30});
    EXPECT_EQ(game->SavedInt("awake_0_Level"), 3);
    EXPECT_FALSE(row.btn->interactable);
    // At level 3 there is no price with index 3, so the row keeps showing the last one, index 2.
    EXPECT_EQ(row.priceText->text, BigNum::Show(row.price[2]));
    EXPECT_EQ(row.manImg[2]->color.r, 1);
    EXPECT_EQ(row.manImg[3]->color.r, 0) << "the fourth mark stays black";
    // Three levels bought: 2 x 2 x 2 = 8.
    EXPECT_TRUE(SameBig(Item(0).ExtraProduct(), BigNum::Multiply(product, 8.f))) << "x2 at every level";
}

TEST_F(ShopPages, OffersOfOtherTypesCannotBeBought) {
    OpenPage("promotionBtn");
    PromotionPanelItem& row = *Promotion().itemList.at(0);
    row.diamondShop.type = 1;
    // The row takes its type from the record again here, so the change shows in the button and in
    // the text without building the page anew.
    row.RushItem();
    EXPECT_FALSE(row.btn->interactable);
    EXPECT_EQ(row.desText->text, "钻石 X2");
}

}  // namespace
