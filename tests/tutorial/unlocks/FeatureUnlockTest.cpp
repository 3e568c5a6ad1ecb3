// The feature locks played through the real game: conditions polled every 0.5 s, the announcement, the flight
// and the landing on the main screen.
#include <gtest/gtest.h>

#include "economy/GamePanel.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "goals/MainTaskPanel.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* kPanel = "Canvas/funcUnlockPanel(Clone)";
constexpr const char* kConfirm = "Canvas/funcUnlockPanel(Clone)/confirmBtn";

// A game past its story, the first business open.
struct UnlockGame {
    GameHarness game;
    UnlockGame() {
        game.RunToGameScene();
        game.SetSavedInt("story", 1);
        game.SetSavedInt("guide", 24);
        game.SetSavedInt("funcUnlock_100", 1);   // the gift tab, for a panel to open
        game.SetSavedBool("guideReward", true);  // no reward pop-up when the gift tab closes
        // Every achievement reached: their popups would hold the poll back.
        for (int row = 0; row < 30; ++row) game.SetSavedInt("achievement_level_" + std::to_string(row), 1);
        game.Restart();
        game.RunToGameScene();
        game.RunSeconds(1);
    }
    GamePanel& Main() { return *View::instance->gamePanel; }
    bool Shown() {
        eng::Node* p = game.Find(kPanel);
        return p && p->localScale.x == 1;
    }
};

TEST(FeatureUnlock, EachFeatureUnlocksAboveItsThresholdAndLandsOnItsButton) {
    struct Case {
        int id;
        std::function<void(bool above)> reach;
        int guide;
        const char* cover;
    };
    const Case cases[] = {
        {0,
         [](bool above) {
             LocalData::SetBigNum("totalGold", above ? BigNum::Value{5.001f, 3} : BigNum::Value{5, 3});
         },
         401, "Canvas/gamePanel(Clone)/bottom/btnLock_transmigration"},
        {3, [](bool above) { LocalData::SetInt("level", above ? 3 : 2); }, 601,
         "Canvas/gamePanel(Clone)/bottom/btnLock_shop"},
        {4,
         [](bool above) {
             LocalData::SetInt("funcUnlock_3", 1);
             LocalData::SetInt("level", above ? 6 : 5);
         },
         501, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("feature " + std::to_string(c.id));
        UnlockGame g;
        c.reach(false);
        g.game.RunSeconds(1.2);
        EXPECT_EQ(g.game.SavedInt("funcUnlock_" + std::to_string(c.id)), 0) << "equal values never unlock";
        c.reach(true);
        g.game.RunSeconds(0.6);
        EXPECT_EQ(g.game.SavedInt("funcUnlock_" + std::to_string(c.id)), 1) << "saved before the confirm";
        ASSERT_TRUE(g.Shown());
        g.game.RunSeconds(0.5);
        g.game.TapOrFail(kConfirm);
        if (c.id == 3) {
            g.game.Step();
            EXPECT_GT(g.Main().shopRed->localScale.x, 0) << "the shop's red dot shows as the flight starts";
        }
        EXPECT_NE(g.game.SavedInt("guide"), c.guide) << "the segment starts at the landing";
        g.game.RunSeconds(1.5);
        EXPECT_EQ(g.game.SavedInt("guide"), c.guide);
        if (c.cover) {
            EXPECT_EQ(g.game.Find(c.cover), nullptr);
        }
        if (c.id == 0) {
            EXPECT_TRUE(g.Main().transmigrationTg->isOn());
        }
        if (c.id == 3) {
            EXPECT_TRUE(g.Main().shopTg->isOn());
            EXPECT_EQ(g.Main().propBtnRT->localScale.x, 1);
        }
        if (c.id == 4) {
            EXPECT_GT(g.Main().lotteryBtn->localScale.x, 0);
        }
        EXPECT_FALSE(View::instance->IsOpen(g.game.Find(kPanel)))
            << "the announcement left the open-panel list";
    }
}

TEST(FeatureUnlock, TwoDueTogetherAreAnnouncedOneAfterTheOtherAndNothingWhileAPanelIsOpen) {
    UnlockGame g;
    // The shop and the wheel both hold; a panel is open meanwhile.
    g.game.TapOrFail("Canvas/gamePanel(Clone)/bottom/gift");
    LocalData::SetInt("level", 9);
    g.game.RunSeconds(1.2);
    EXPECT_EQ(g.game.SavedInt("funcUnlock_3"), 0) << "nothing unlocks while a panel is open";
    g.game.TapOrFail("Canvas/gamePanel(Clone)/giftPanel(Clone)/closeBtn");
    g.game.RunSeconds(1.2);
    EXPECT_EQ(g.game.SavedInt("funcUnlock_3"), 1);
    EXPECT_EQ(g.game.SavedInt("funcUnlock_4"), 0) << "one unlock per poll, none while an announcement shows";
    g.game.TapOrFail(kConfirm);
    g.game.RunSeconds(0.6);
    EXPECT_EQ(g.game.SavedInt("funcUnlock_4"), 0) << "none while its icon flies";
    g.game.RunSeconds(1.5);
    EXPECT_EQ(g.game.SavedInt("guide"), 601);
    // The shop landed and opened its tab; close it so the next poll may run.
    g.game.TapOrFail("Canvas/gamePanel(Clone)/shopPanel(Clone)/closeBtn");
    g.game.RunSeconds(1.2);
    EXPECT_EQ(g.game.SavedInt("funcUnlock_4"), 1);
    g.game.TapOrFail(kConfirm);
    g.game.RunSeconds(2);
    EXPECT_EQ(g.game.SavedInt("guide"), 501);
    // Rows 1 and 2 never unlock here, so the announcement stays for good (and finds nothing more to do).
    EXPECT_NE(g.game.Find(kPanel), nullptr);
}

TEST(FeatureUnlock, AQuitBetweenConfirmAndLandingKeepsTheFeatureWithoutItsSegment) {
    UnlockGame g;
    LocalData::SetBigNum("totalGold", {6, 3});
    g.game.RunSeconds(1);
    g.game.TapOrFail(kConfirm);
    g.game.Restart();
    g.game.RunToGameScene();
    g.game.RunSeconds(1);
    EXPECT_EQ(g.game.SavedInt("funcUnlock_0"), 1);
    EXPECT_EQ(g.game.SavedInt("guide"), 24);
    EXPECT_EQ(g.game.Find("Canvas/gamePanel(Clone)/bottom/btnLock_transmigration"), nullptr)
        << "lifted at start-up";
}

TEST(FeatureUnlock, TaskConditionsWaitForTheMainTaskPanelToClose) {
    UnlockGame g;
    // Feature 0 on a task-chain condition (type 1: "mainTaskIndex" above 3) while the task panel is open.
    const_cast<Model*>(Model::instance)->funcUnlockDic.at(0).type = 1;
    const_cast<Model*>(Model::instance)->funcUnlockDic.at(0).condition = "3";
    eng::Node* tasks = View::instance->mainTaskPanel->transform.get();
    tasks->localScale = {1, 1, 1};
    LocalData::SetInt("mainTaskIndex", 4);
    g.game.RunSeconds(1.2);
    EXPECT_EQ(g.game.SavedInt("funcUnlock_0"), 0) << "the main-task panel is open";
    tasks->localScale = {0, 0, 0};
    g.game.RunSeconds(0.6);
    EXPECT_EQ(g.game.SavedInt("funcUnlock_0"), 1);
}

}  // namespace
