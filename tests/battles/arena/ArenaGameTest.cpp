// The arena played through the real game: routing, the draw, challenges and hearts, growth, the end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battles/arena/ArenaPanel.h"
#include "battles/arena/ArenaRules.h"
#include "battles/arena/BuyHeartWindow.h"
#include "economy/GamePanel.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

namespace {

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
    bool Open(const char* path) {
        eng::Node* n = game->Find(path);
        return n && View::instance->IsOpen(n);
    }
    // A restart on a save with these business levels, past the tutorial and every announcement.
    void Prepare(const std::array<int, 10>& levels) {
        for (int i = 0; i < 10; ++i) game->SetSavedInt("profitItemLv_" + std::to_string(i), levels[i]);
        for (int i = 0; i < 30; ++i) game->SetSavedInt("achievement_level_" + std::to_string(i), 1);
        for (int f : {0, 3, 4}) game->SetSavedInt("funcUnlock_" + std::to_string(f), 1);
        game->Restart();
        ASSERT_TRUE(game->RunToGameScene());
        game->RunSeconds(0.5);
    }
    ArenaPanel& arena() { return *View::instance->arenaPanel; }
    void TapArenaButton() {
        game->TapOrFail(kArenaBtn);
        game->RunSeconds(1);
    }
    // Signs up on the sign-up panel, which stays open.
    void SignUp() {
        TapArenaButton();
        ASSERT_TRUE(Open(kSignUp));
        game->TapOrFail(std::string(kSignUp) + "/signUpBtn");
        game->RunSeconds(0.5);
        ASSERT_TRUE(game->SavedBool("arenaHasSignUp"));
    }
    // The clock jumps (the game keeps running) to `seconds` before the stored moment `key`.
    void JumpToBefore(const char* key, int64_t seconds) {
        game->JumpClock(ArenaPanel::StoredMoment(key) - seconds - Model::GetNowTime());
    }
    // Signed up, begun (the sign-up panel open at the begin hands over to the ranking): the ranking is open.
    void SignUpAndBegin() {
        SignUp();
        JumpToBefore("ECompetitionBeginTime", 2);
        game->RunSeconds(3);
        ASSERT_TRUE(game->SavedBool("arenaHasBegin"));
        ASSERT_TRUE(Open(kArena));
        ASSERT_FALSE(Open(kSignUp));
    }
    // The challenge button of row `index`, through the list scrolled to the player; the arena fight then
    // opens and is left again at once.
    void TapRow(int index) {
        if (!Open(kArena)) TapArenaButton();
        game->TapOrFail(std::string(kArena) + "/myRankBtn");
        game->RunSeconds(1.5);
        game->TapOrFail(std::string(kArena) + "/scrollView/content/arenaItem(Clone)[" +
                        std::to_string(index) + "]/btn");
        game->RunSeconds(0.2);
    }
    void LeaveFight() {
        ASSERT_TRUE(Open(kBattle));
        game->RunSeconds(1.5);
        game->TapOrFail(std::string(kBattle) + "/closeBtn");
        game->RunSeconds(1);
        ASSERT_FALSE(Open(kBattle));
    }
    std::vector<std::array<int, 2>> StoredRows() {
        std::vector<std::array<int, 2>> rows;
        const auto names = LocalData::GetIntArray("ECompetitionNameArray");
        const auto powers = LocalData::GetIntArray("ECompetitionLevelArray");
        for (size_t i = 0; i < names.size() && i < powers.size(); ++i) rows.push_back({names[i], powers[i]});
        return rows;
    }
    // Every rival within the drawn range around `power`.
    void ExpectFreshDraw(int power) {
        ASSERT_EQ(arena().state.rankArray.size(), 30u);
        EXPECT_EQ(arena().state.playerRank, 29);
        EXPECT_EQ(arena().state.rankArray[29][1], power);
        std::set<int> names;
        for (int i = 0; i < 29; ++i) {
            names.insert(arena().state.rankArray[i][0]);
            EXPECT_GE(arena().state.rankArray[i][1], static_cast<int>(0.8f * static_cast<float>(power))) << i;
            EXPECT_LE(arena().state.rankArray[i][1], static_cast<int>(2.5f * static_cast<float>(power))) << i;
        }
        EXPECT_EQ(names.size(), 29u) << "29 different rivals";
    }
    static constexpr const char* kArenaBtn = "Canvas/gamePanel(Clone)/top/arenaBtn";
    static constexpr const char* kSignUp = "Canvas/ArenaSignUpPanel(Clone)";
    static constexpr const char* kArena = "Canvas/arenaPanel(Clone)";
    static constexpr const char* kOver = "Canvas/arenaOverPanel(Clone)";
    static constexpr const char* kBattle = "Canvas/levelBattlePanel(Clone)";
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

TEST_F(ArenaGame, ANewRankingIsDrawnAtTheBeginAndChallengesMoveThePlayer) {
    Prepare({30, 30, 30, 30, 30, 0, 0, 0, 0, 0});
    const int power = View::instance->gamePanel->Power();
    ASSERT_GT(power, 0);
    // Every rival drawn at 0.8 times the player's power, and every settlement within reach won.
    arena().state.drawRange = [](float lo, float) { return lo; };
    SignUpAndBegin();
    ExpectFreshDraw(power);
    EXPECT_EQ(StoredRows(), arena().state.rankArray) << "the drawn rows are saved";
    EXPECT_EQ(game->SavedInt("ECompetitionPlayerRank"), 29);
    EXPECT_EQ(game->Text(std::string(kArena) + "/scrollView/content/arenaItem(Clone)[29]/nameText"), "我");
    EXPECT_EQ(game->Text(std::string(kArena) + "/scrollView/content/arenaItem(Clone)[29]/levelText"),
              std::to_string(power));

    const std::array<int, 2> above = arena().state.rankArray[28];
    TapRow(28);
    LeaveFight();
    EXPECT_EQ(arena().state.playerRank, 28);
    EXPECT_EQ(game->SavedInt("ECompetitionPlayerRank"), 28);
    EXPECT_EQ(arena().state.rankArray[29], above) << "the rival takes the player's old row";
    EXPECT_EQ(game->SavedInt("arenaHeart"), 9);

    // (row, hearts after, the player's row after): below costs a heart only, three above costs none.
    const std::vector<std::array<int, 3>> table = {{29, 8, 28}, {25, 8, 28}, {26, 7, 26}};
    for (const auto& [row, hearts, rank] : table) {
        SCOPED_TRACE("row " + std::to_string(row));
        auto expected = arena().state.rankArray;
        std::swap(expected[28], expected[rank]);
        TapRow(row);
        LeaveFight();
        EXPECT_EQ(game->SavedInt("arenaHeart"), hearts);
        EXPECT_EQ(arena().state.playerRank, rank);
        EXPECT_EQ(arena().state.rankArray, expected);
    }

    // Ten hearts, ten challenges within reach; the eleventh opens nothing.
    game->SetSavedInt("arenaHeart", 10);
    for (int i = 0; i < 10; ++i) {
        TapRow(29);
        LeaveFight();
    }
    EXPECT_EQ(game->SavedInt("arenaHeart"), 0);
    TapRow(29);
    EXPECT_FALSE(Open(kBattle));
    EXPECT_TRUE(Open(kArena));
    EXPECT_EQ(game->Text(std::string(kArena) + "/product/Text"), "0/10");

    // A restart brings the rows back as drawn and keeps the player's stored row.
    const auto drawn = StoredRows();
    game->Restart();
    ASSERT_TRUE(game->RunToGameScene());
    game->RunSeconds(0.5);
    TapArenaButton();
    ASSERT_TRUE(Open(kArena));
    EXPECT_EQ(arena().state.rankArray, drawn);
    EXPECT_EQ(arena().state.playerRank, 26);
}

TEST_F(ArenaGame, RivalsGrowOncePerWholeHourWhileTheGameRuns) {
    Prepare({30, 30, 30, 30, 30, 0, 0, 0, 0, 0});
    const int power = View::instance->gamePanel->Power();
    SignUpAndBegin();
    ExpectFreshDraw(power);
    arena().state.drawRange = [](float lo, float) { return lo; };
    auto grown = [](std::vector<std::array<int, 2>> rows) {
        for (auto& r : rows) r[1] = ArenaRules::Grow(r[1], 1.1f);
        return rows;
    };
    const auto drawn = arena().state.rankArray;
    // (seconds the clock jumps, growth steps so far): 2.5 hours give two steps, the half hour is dropped.
    const std::vector<std::pair<int64_t, int>> table = {{3000, 0}, {700, 1}, {3000, 1}, {2300, 2}};
    int steps = 0;
    auto expected = drawn;
    for (const auto& [jump, total] : table) {
        game->JumpClock(jump);
        game->RunSeconds(1.5);
        for (; steps < total; ++steps) expected = grown(expected);
        EXPECT_EQ(arena().state.rankArray, expected) << "after " << jump << " s more";
    }
    EXPECT_EQ(game->Text(std::string(kArena) + "/scrollView/content/arenaItem(Clone)[0]/levelText"),
              std::to_string(expected[0][1]));
    EXPECT_EQ(StoredRows(), drawn) << "growth lives in memory";
}

TEST_F(ArenaGame, AnAbsencePastTheEndPaysOnceAndTheNextCompetitionStartsFresh) {
    // One business at level 1: a weak player, so the rivals' growth stays far from saturation.
    Prepare({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    SignUpAndBegin();
    arena().state.drawRange = [](float lo, float) { return lo; };
    game->TapOrFail(std::string(kArena) + "/closeBtn");
    game->RunSeconds(3);
    const int64_t checked = ArenaPanel::StoredMoment("arenaDiffTime");
    ASSERT_NE(checked, 0);

    // Away for four days: the rivals grew for the whole hours up to the end, none after it.
    auto expected = arena().state.rankArray;
    for (int64_t h = (ArenaPanel::StoredMoment("arenaOverTime") - checked) / 3600; h > 0; --h)
        for (auto& r : expected) r[1] = ArenaRules::Grow(r[1], 1.1f);
    ASSERT_LT(expected[0][1], 2147483647);
    game->Away(4 * ArenaRules::kDay);
    game->RunSeconds(1.5);
    EXPECT_TRUE(game->SavedBool("arenaHasOver"));
    EXPECT_EQ(arena().state.rankArray, expected);

    // A restart before the result is taken.
    game->Restart();
    ASSERT_TRUE(game->RunToGameScene());
    game->RunSeconds(0.5);
    if (game->Find("Canvas/offlinePanel(Clone)")) {  // the window left open before the restart is back
        game->TapOrFail("Canvas/offlinePanel(Clone)/closeBtn");
        game->RunSeconds(1);
    }
    const int diamonds = View::instance->gamePanel->Diamond();
    TapArenaButton();
    ASSERT_TRUE(Open(kOver));
    EXPECT_EQ(game->Text(std::string(kOver) + "/rank/Text"), "30");
    EXPECT_EQ(game->Text(std::string(kOver) + "/reward/number_0"), "x50");
    const BigNum::Value goldBefore = View::instance->gamePanel->Gold();
    const BigNum::Value income = View::instance->gamePanel->Income(900);
    game->TapOrFail(std::string(kOver) + "/rewardBtn");
    game->RunSeconds(1);
    EXPECT_EQ(View::instance->gamePanel->Diamond(), diamonds + 50);
    EXPECT_FALSE(game->SavedBool("arenaHasSignUp"));
    EXPECT_EQ(game->SavedInt("ECompetitionPlayerRank"), 26);
    // Both are paid at the tap; the diamonds' popup comes first and is seen, the gold's once it is closed.
    const std::string reward = "Canvas/rewardPanel(Clone)";
    ASSERT_TRUE(Open(reward.c_str()));
    EXPECT_TRUE(game->Find(reward + "/reward_0/diamond")->activeSelf());
    EXPECT_EQ(game->Text(reward + "/reward_0/diamond/Text"), "+50");
    const BigNum::Value paid = BigNum::Add(goldBefore, income);
    EXPECT_GE(BigNum::CompareTo(View::instance->gamePanel->Gold(), paid), 0) << "the gold is paid at once";
    EXPECT_GE(BigNum::CompareTo(game->SavedBigNum("gold"), paid), 0) << "and saved: a quit now loses none";
    game->TapOrFail(reward + "/confrim");
    game->RunSeconds(1);
    ASSERT_TRUE(Open(reward.c_str()));
    EXPECT_TRUE(game->Find(reward + "/reward_0/gold")->activeSelf());
    // The gold's popup only shows it: the businesses' few seconds since are all that was added.
    const BigNum::Value twice = BigNum::Add(paid, income);
    EXPECT_LT(BigNum::CompareTo(View::instance->gamePanel->Gold(), twice), 0) << "the gold is paid once";
    game->TapOrFail(reward + "/confrim");
    game->RunSeconds(1);
    EXPECT_FALSE(Open(reward.c_str()));
    EXPECT_EQ(View::instance->gamePanel->Diamond(), diamonds + 50);

    // The next competition: its rows are drawn fresh and nothing of the last one's growth reaches them.
    const int power = View::instance->gamePanel->Power();
    SignUpAndBegin();
    EXPECT_EQ(View::instance->gamePanel->Diamond(), diamonds + 50) << "paid once";
    game->RunSeconds(2);
    ExpectFreshDraw(power);
    EXPECT_EQ(game->SavedInt("ECompetitionRunCount"), 2);
}

TEST_F(ArenaGame, OneOpenBusinessFightsTheArenaAndTheScreenLetsGo) {
    Prepare({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    SignUpAndBegin();
    TapRow(28);
    ASSERT_TRUE(Open(kBattle));
    game->RunSeconds(1.5);
    game->TapOrFail(std::string(kBattle) + "/bottom/challengeBtn/challengeBtn");
    bool result = false;
    for (int i = 0; i < 900 && !result; ++i) {
        game->RunSeconds(0.1);
        result = Open("Canvas/victoryPanel(Clone)") || Open("Canvas/defeatPanel(Clone)");
    }
    ASSERT_TRUE(result) << "the arena fight comes to a result";
    game->RunSeconds(3);
    game->TapOrFail(Open("Canvas/victoryPanel(Clone)") ? "Canvas/victoryPanel(Clone)"
                                                       : "Canvas/defeatPanel(Clone)");
    game->RunSeconds(1);
    EXPECT_FALSE(Open(kBattle));
    TapArenaButton();
    EXPECT_TRUE(Open(kArena)) << "the arena opens again";
}

}  // namespace
