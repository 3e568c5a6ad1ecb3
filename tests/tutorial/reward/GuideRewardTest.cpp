// The tutorial's end reward played through the real game: the gift tab's close builds it until the reward is
// claimed, the claim pays its diamonds once and removes the pop-up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/probe/TapProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Templates.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"
#include "tutorial/GuideRewardPanel.h"

namespace {

constexpr const char* kPanel = "Canvas/guideRewardPanel(Clone)";
constexpr const char* kBtn = "Canvas/guideRewardPanel(Clone)/btn";
constexpr const char* kGiftTab = "Canvas/gamePanel(Clone)/bottom/gift";
constexpr const char* kGiftClose = "Canvas/gamePanel(Clone)/giftPanel(Clone)/closeBtn";

// A game past the story with the gift tab open to the player and no achievement popup due.
struct RewardGame {
    GameHarness game;
    RewardGame() {
        game.RunToGameScene();
        game.SetSavedInt("story", 1);
        game.SetSavedInt("guide", 24);
        game.SetSavedInt("funcUnlock_100", 1);
        for (int row = 0; row < 30; ++row) game.SetSavedInt("achievement_level_" + std::to_string(row), 1);
        game.Restart();
        game.RunToGameScene();
        game.RunSeconds(1);
    }
    void OpenAndCloseGiftTab() {
        game.TapOrFail(kGiftTab);
        game.RunSeconds(0.5);
        game.TapOrFail(kGiftClose);
        // The pop-up sets itself up before its first frame, then plays its opening.
        game.RunSeconds(0.5);
    }
    bool Shown() {
        eng::Node* p = game.Find(kPanel);
        return p && p->localScale.x == 1 && View::instance->IsOpen(p);
    }
};

TEST(GuideReward, FirstGiftTabCloseShowsItAndTheClaimPaysOnceThenNothingMoreIsBuilt) {
    RewardGame g;
    ASSERT_EQ(g.game.Find(kPanel), nullptr) << "nothing before the gift tab closes";
    g.OpenAndCloseGiftTab();
    ASSERT_TRUE(g.Shown());
    EXPECT_EQ(g.game.Text(std::string(kPanel) + "/count"), "100");
    EXPECT_EQ(g.game.Text(std::string(kPanel) + "/title"), "引导奖励");
    EXPECT_EQ(g.game.Text(std::string(kPanel) + "/des_0"), "恭喜你通过新手引导");
    EXPECT_EQ(g.game.Text(std::string(kPanel) + "/des_1"), "这是你的奖励");

    const int before = g.game.SavedInt("diamond");
    eng::Node* panel = g.game.Find(kPanel);
    eng::Button& btn = eng::Bind<eng::Button>(panel, "btn");
    g.game.TapOrFail(kBtn);
    EXPECT_EQ(g.game.SavedInt("diamond"), before + 100);
    EXPECT_TRUE(g.game.SavedBool("guideReward"));
    EXPECT_FALSE(View::instance->IsOpen(panel));
    EXPECT_EQ(panel->localScale.x, 0) << "closed at once";
    // The diamonds fly from the button into the counter.
    g.game.Step();
    eng::Node* burst = g.game.Find("Canvas/currencyParticle(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->localScale.x, 1);

    // A second tap finds the pop-up hidden; a second click that still reaches it pays nothing.
    EXPECT_FALSE(g.game.Tap(kBtn));
    btn.onClick.Invoke();
    EXPECT_EQ(g.game.SavedInt("diamond"), before + 100);

    g.game.RunSeconds(GuideRewardPanel::kShrinkSeconds + 0.1);
    EXPECT_EQ(g.game.Find(kPanel), nullptr) << "destroyed after shrinking";
    EXPECT_FALSE(View::instance->AnyPanelOpen());

    g.OpenAndCloseGiftTab();
    EXPECT_EQ(g.game.Find(kPanel), nullptr) << "claimed: the gift tab builds nothing more";
    EXPECT_EQ(g.game.SavedInt("diamond"), before + 100);
}

TEST(GuideReward, QuittingBeforeTheClaimShowsItAgainAtTheNextClose) {
    RewardGame g;
    g.OpenAndCloseGiftTab();
    ASSERT_TRUE(g.Shown());
    g.game.Restart();
    g.game.RunToGameScene();
    g.game.RunSeconds(1);
    EXPECT_FALSE(g.game.SavedBool("guideReward"));
    EXPECT_EQ(g.game.Find(kPanel), nullptr) << "not at start-up";
    const int before = g.game.SavedInt("diamond");
    g.OpenAndCloseGiftTab();
    ASSERT_TRUE(g.Shown());
    g.game.TapOrFail(kBtn);
    EXPECT_EQ(g.game.SavedInt("diamond"), before + 100);
}

TEST(GuideReward, ASecondCloseWhileItShowsBuildsNoSecondPopUp) {
    RewardGame g;
    g.OpenAndCloseGiftTab();
    ASSERT_TRUE(g.Shown());
    // Closing the gift tab again from code (another tab taking over) while the pop-up is up.
    View::instance->ShowGuideEndRewardPanel();
    g.game.RunSeconds(0.5);
    EXPECT_NE(g.game.Find(kPanel), nullptr);
    EXPECT_EQ(g.game.Find(std::string(kPanel) + "[1]"), nullptr);
}

// The tutorial leads the player through the gift tab (steps 17, 18) and, in its next segment, to the level
// tab (21), whose tap closes the gift tab: the reward comes up in the middle of the tutorial, under the
// overlay, which keeps leading to the level map's start; once that segment ends the reward is there to claim.
TEST(GuideReward, ComingUpMidTutorialItIsClaimableAndTheTutorialGoesOn) {
    GameHarnessOptions options;
    options.boot.playTutorial = true;
    GameHarness game(options);
    game.RunToGameScene();
    game.SetSavedInt("story", 1);
    for (int row = 0; row < 30; ++row) game.SetSavedInt("achievement_level_" + std::to_string(row), 1);
    for (int feature : {100, 101}) game.SetSavedInt("funcUnlock_" + std::to_string(feature), 1);
    game.SetSavedInt("guide", 24);
    game.Restart();
    game.RunToGameScene();
    game.RunSeconds(1);
    // The segment of the gift tab, as the character card starts it.
    game.SetSavedInt("guide", 16);
    View::instance->InsGuidePanel();
    game.RunSeconds(6);
    auto tapLit = [&game](const std::string& path) {
        const eng::TapResult aim = eng::TapProbe::Check(path);
        ASSERT_NE(aim.target.get(), nullptr) << path;
        game.harness().TapXY(aim.screenPoint.x, aim.screenPoint.y);
        game.RunSeconds(1.5);
    };
    game.TapOrFail("Canvas/guide(Clone)");
    game.RunSeconds(1.5);
    ASSERT_EQ(game.SavedInt("guide"), 17);
    tapLit(kGiftTab);
    ASSERT_EQ(game.SavedInt("guide"), 18);
    tapLit(
        "Canvas/gamePanel(Clone)/giftPanel(Clone)/strengthenPanel(Clone)/scrollView/viewport/"
        "strengthenPanelItem(Clone)[0]/btn");
    ASSERT_EQ(game.SavedInt("guide"), 20);
    // The next segment, as the following character card starts it; the gift tab is still open.
    ASSERT_EQ(game.Find("Canvas/guide(Clone)"), nullptr);
    View::instance->InsGuidePanel();
    game.RunSeconds(6);
    game.TapOrFail("Canvas/guide(Clone)");
    game.RunSeconds(1.5);
    ASSERT_EQ(game.SavedInt("guide"), 21);
    tapLit("Canvas/gamePanel(Clone)/bottom/level");
    ASSERT_NE(game.Find(kPanel), nullptr) << "the gift tab closed";
    EXPECT_FALSE(game.Tap(kBtn)) << "the overlay still leads";

    tapLit("Canvas/gamePanel(Clone)/levelPanel(Clone)/bg/startBtn");
    EXPECT_EQ(game.SavedInt("guide"), 24);
    game.RunSeconds(2);
    const int before = game.SavedInt("diamond");
    game.TapOrFail(kBtn);
    EXPECT_EQ(game.SavedInt("diamond"), before + 100);
    EXPECT_TRUE(game.SavedBool("guideReward"));
}

TEST(GuideReward, RewardCountComesFromTheTemplateFieldAndDefaultsTo100) {
    GuideRewardPanel::Register();
    struct Case {
        const char* fields;
        int expected;  // -1: refused
    };
    const Case cases[] = {
        {R"({})", 100},
        {R"({"rewardCount": 250})", 250},
        {R"({"rewardCount": 0})", 0},
        {R"({"rewardCount": -5})", -1},
        {R"({"rewardCount": 1.5})", -1},
        {R"({"rewardCount": "100"})", -1},
        {R"({"reward": 100})", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const nlohmann::json fields = nlohmann::json::parse(c.fields);
        if (c.expected < 0) {
            EXPECT_THROW(eng::ComponentRegistry::Create("GuideRewardPanel", fields), std::exception);
            continue;
        }
        auto component = eng::ComponentRegistry::Create("GuideRewardPanel", fields);
        auto* panel = static_cast<GuideRewardPanel*>(component.get());
        EXPECT_EQ(panel->rewardCount, c.expected);
    }
}

}  // namespace
