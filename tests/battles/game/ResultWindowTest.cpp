// The victory and defeat windows: what they pay, when they take a tap, and the hand-over of a bundle's cards.
#include "battles/BossBattleLink.h"
#include "goals/TreasureChestShowResultPanel.h"
#include "tests/battles/game/BattleGame.h"

namespace {

// A boss battle screen as the victory window sees it.
class FakeBossBattle final : public BossBattleLink {
  public:
    // Registers itself as the current boss battle for as long as it lives, and the destructor
    // clears the pointer again. Keep only one alive at a time, since the first to die leaves
    // instance null for the other.
    FakeBossBattle() { instance = this; }
    ~FakeBossBattle() override { instance = nullptr; }
    bool IsOpen() const override { return open; }
    RoleItem* MoveToTarget(eng::Vec3, int) override { return nullptr; }
    void UpdateRestrainShow() override {}
    void MatchSpine(bool, int, const std::string&) override {}
    // Counted as well as closed, so a test can tell a single hand-over from a missing or repeated
    // one.
    void AfterReward() override {
        ++handOvers;
        open = false;
    }
    void ClosePanel() override { open = false; }
    bool open = true;
    int handOvers = 0;
};

class ResultWindow : public BattleGame {
  protected:
    VictoryPanel& victory() { return *View::instance->victoryPanel; }
    // Tests vary only the reward type and the count string, whose format depends on the type; the
    // five role names stay the same.
    void OpenVictory(VictoryPanel::RewardType type, const std::string& count) {
        victory().OpenPanel(type, count, "role_0", "role_1", "role_2", "role_3", "role_4");
    }
    // Waits out the entrance, during which the window ignores taps, then gives the close half a
    // second to finish.
    void TapWhenShown() {
        game->RunSeconds(2.5);
        game->TapOrFail(kVictory);
        game->RunSeconds(0.5);
    }
    // Each entry holds a card id and its count. A card not in the list counts as 0, so "one more
    // than before" also works for a first copy.
    int Owned(int card) const {
        for (const auto& entry : Model::instance->havePropList)
            if (entry[0] == card) return entry[1];
        return 0;
    }
};

TEST_F(ResultWindow, TapsDuringTheEntranceAreIgnored) {
    OpenVictory(VictoryPanel::RewardType::Diamond, "5");
    // The waits add up: the taps land at about 0.1, 1.1 and 2.1 seconds after the opening, and the
    // last one below at 2.6, when the window does close.
    for (double t : {0.1, 1.0, 1.0}) {
        game->RunSeconds(t);
        game->TapOrFail(kVictory);
        EXPECT_TRUE(Open(kVictory)) << "still entering";
    }
    game->RunSeconds(0.5);
    game->TapOrFail(kVictory);
    EXPECT_FALSE(Open(kVictory));
}

TEST_F(ResultWindow, GoldPaysTheIncomeOfTheCountInSecondsAtOpening) {
    game->RunSeconds(3);
    // Both values are read right before the opening, and no game time runs until the check, so
    // ordinary production can't blur the exact sum.
    const BigNum::Value before = main().Gold();
    const BigNum::Value income = main().Income(600);
    OpenVictory(VictoryPanel::RewardType::Gold, "600");
    EXPECT_EQ(BigNum::CompareTo(main().Gold(), BigNum::Add(before, income)), 0);
    EXPECT_EQ(victory().type_0->text, "+" + BigNum::Show(income));
    EXPECT_EQ(victory().type_1->node()->localScale.x, 0);
}

TEST_F(ResultWindow, PowerRaisesEveryItemAndAnnouncesItOnce) {
    BattleEventLog<> power(EventName::UpdatePower);
    std::vector<int> before;
    for (const auto& item : main().profitList) before.push_back(item->CurPower());
    OpenVictory(VictoryPanel::RewardType::Power, "1");
    EXPECT_EQ(power.calls.size(), 1u);
    for (size_t i = 0; i < before.size(); ++i) {
        // Items not yet open are left unchecked. Their powers are still recorded above, so that
        // both lists share the same index.
        if (!main().profitList[i]->isOpen) continue;
        EXPECT_GT(main().profitList[i]->CurPower(), before[i]) << i;
    }
    EXPECT_EQ(victory().type_2->text, eng::Format(Model::instance->GetLanguage(132), "1"));
}

// A bundle's cards are owned with its diamonds as the window opens (a game closed before its tap keeps
// them); the close only shows them, paying nothing twice.
TEST_F(ResultWindow, BundlesPayDiamondsAndCardsAtOpeningAndShowTheCardsAtTheClose) {
    // In count, the first field is the diamonds and the last two hold card ids joined by #:
    // "5,1,2,3#4,7" pays 5 diamonds and cards 3, 4 and 7.
    struct Case {
        const char* what;
        const char* count;
        std::vector<int> cards;
        bool reveal;
    } cases[] = {
        {"three cards: the reward popup's card form", "5,1,2,3#4,7", {3, 4, 7}, false},
        {"four cards: the card reveal", "5,1,3,3#4,7#8", {3, 4, 7, 8}, true},
        {"no cards", "5,0,0,,", {}, false},
    };
    for (const Case& c : cases) {
        // A new fake for each case starts the hand-over count at zero.
        FakeBossBattle boss;
        std::vector<int> owned;
        // Counts are taken per case because cards 3, 4 and 7 come up twice: the second case starts
        // with the copies the first one paid.
        for (int id : c.cards) owned.push_back(Owned(id));
        const int diamonds = main().Diamond();
        OpenVictory(VictoryPanel::RewardType::Mix, c.count);
        EXPECT_EQ(main().Diamond(), diamonds + 5) << c.what;
        for (size_t i = 0; i < c.cards.size(); ++i)
            EXPECT_EQ(Owned(c.cards[i]), owned[i] + 1) << c.what << ": owned at the opening";
        EXPECT_EQ(game->Text(Path(kVictory, "reward/type_3/diamond")), "+5") << c.what;
        TapWhenShown();
        EXPECT_FALSE(Open(kVictory)) << c.what;
        EXPECT_TRUE(victory().cards.empty()) << c.what;
        // Three ways lead to the hand-over: the popup's button, the reveal's close, or, with no
        // cards, the victory window's own close.
        if (!c.reveal && !c.cards.empty()) {
            EXPECT_EQ(boss.handOvers, 0) << c.what << ": the popup hands over when it closes";
            game->RunSeconds(1);
            game->TapOrFail("Canvas/rewardPanel(Clone)/confrim");
            game->RunSeconds(1);
        }
        if (c.reveal) {
            EXPECT_EQ(boss.handOvers, 0) << c.what << ": the reveal hands over when it closes";
            EXPECT_EQ(View::instance->treasureChestShowResultPanel->showProps, c.cards) << c.what;
            // Once the player has collected the cards the reveal closes and hands over to the boss battle.
            View::instance->treasureChestShowResultPanel->ClosePanel();
            game->RunSeconds(1);
        }
        // Whichever way was taken, the boss battle gets control back exactly once.
        EXPECT_EQ(boss.handOvers, 1) << c.what;
        for (size_t i = 0; i < c.cards.size(); ++i)
            EXPECT_EQ(Owned(c.cards[i]), owned[i] + 1) << c.what << ": shown, not paid again";
    }
}

}  // namespace
