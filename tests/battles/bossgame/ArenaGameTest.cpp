// The arena played through the real game: routing by state and the heart window.
#include <gtest/gtest.h>

#include <memory>

#include "battles/arena/ArenaPanel.h"
#include "battles/arena/BuyHeartWindow.h"
#include "economy/GamePanel.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

namespace {

// Boots the real game for each test, then checks the arena by tapping the scene or calling its
// windows directly. SetUp starts the game twice because the guide value is written through a
// running game and has to be in the save before the start that the test uses. The tests reach the
// panels through View::instance and compare their counters with the stored ones.
class ArenaGame : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<GameHarness>();
        ASSERT_TRUE(game->RunToGameScene());
        game->SetSavedInt("guide", 30);
        game->Restart();
        ASSERT_TRUE(game->RunToGameScene());
        game->RunSeconds(0.5);
    }
    // A panel that Find does not locate counts as closed, so the negative check also holds for a
    // window that was never created.
    bool Open(const char* path) {
        eng::Node* n = game->Find(path);
        return n && View::instance->IsOpen(n);
    }
    std::unique_ptr<GameHarness> game;
};

TEST_F(ArenaGame, TheButtonOpensTheSignUpUntilTheCompetitionBegins) {
    EXPECT_EQ(game->SavedInt("arenaHeart"), 10) << "the first day's hearts";
    game->TapOrFail("Canvas/gamePanel(Clone)/top/arenaBtn");
    game->RunSeconds(0.5);
    EXPECT_TRUE(Open("Canvas/ArenaSignUpPanel(Clone)"));
    EXPECT_FALSE(Open("Canvas/arenaPanel(Clone)"));
}

TEST_F(ArenaGame, BuyingHearts) {
    ArenaPanel& arena = *View::instance->arenaPanel;
    BuyHeartWindow& window = *View::instance->buyHeartWindow;
    GamePanel& main = *View::instance->gamePanel;
    main.SetDiamond(100);
    // The full stock is 10, so 3 hearts leave room for 7, offered at 7 x 5 = 35 diamonds; two
    // steps down give 5 for 25.
    arena.SetNowHeart(3);
    window.OpenWindow();
    EXPECT_EQ(window.buyHeartCount, 7);
    EXPECT_EQ(window.money, 35);
    window.OnLess();
    window.OnLess();
    EXPECT_EQ(window.buyHeartCount, 5);
    EXPECT_EQ(window.money, 25);
    window.OnBuy();
    EXPECT_EQ(arena.NowHeart(), 8);
    EXPECT_EQ(main.Diamond(), 75);
    EXPECT_EQ(game->SavedInt("tradeWarHeart"), 8);
    game->RunSeconds(0.5);
    // Too few diamonds: nothing happens, the window stays.
    main.SetDiamond(1);
    window.OpenWindow();
    game->RunSeconds(0.5);
    window.OnBuy();
    EXPECT_EQ(arena.NowHeart(), 8);
    EXPECT_EQ(main.Diamond(), 1);
    EXPECT_TRUE(View::instance->IsOpen(window.transform.get()));
    window.ClosePanel();
    game->RunSeconds(0.5);
    // A full stock: nothing on offer, an empty bar.
    arena.SetNowHeart(10);
    window.OpenWindow();
    EXPECT_EQ(window.canBuyHeartCount, 0);
    EXPECT_EQ(window.productSlider->value(), 0);
}

}  // namespace
