// The opening story played through the real game: it squashes the main screen, plays its three pages, and
// ends by itself or at the skip with "story" saved once.
#include <gtest/gtest.h>

#include "economy/GamePanel.h"
#include "engine/base/Utf.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

namespace {

GameHarnessOptions WithStory() {
    GameHarnessOptions o;
    o.boot.playStory = true;
    return o;
}

constexpr const char* kStory = "Canvas/storyPanel(Clone)";
constexpr const char* kSkip = "Canvas/storyPanel(Clone)/skip";

float MainScale() {
    return View::instance->gamePanel->root->localScale.x;
}

TEST(Story, PlaysOutInItsTimeThenGivesTheMainScreenBack) {
    GameHarness game(WithStory());
    ASSERT_TRUE(game.RunToGameScene());
    ASSERT_NE(game.Find(kStory), nullptr);
    EXPECT_EQ(MainScale(), 0);
    const double typed = 0.05 * static_cast<double>(eng::utf::Utf16Length(Model::Text(333)) +
                                                    eng::utf::Utf16Length(Model::Text(334)));
    const double length = 29.95 + typed;
    // Each step of a page starts on the frame after the one before it ended, so the chain of about fourteen
    // hand-overs ends a quarter of a second after the table's sum at 60 frames a second.
    game.RunSeconds(length - 0.1);
    EXPECT_NE(game.Find(kStory), nullptr) << "still playing just before its end";
    EXPECT_EQ(game.SavedInt("story"), 0);
    game.RunSeconds(0.45);
    EXPECT_EQ(game.Find(kStory), nullptr);
    EXPECT_EQ(game.SavedInt("story"), 1);
    EXPECT_EQ(MainScale(), 1);
    game.Restart();
    game.RunToGameScene();
    EXPECT_EQ(game.Find(kStory), nullptr) << "played once";
}

TEST(Story, ASkipAtAnyMomentRemovesItAtOnceAndNothingRunsAfter) {
    for (double at : {0.02, 5.0, 7.0, 14.0, 28.0}) {
        SCOPED_TRACE("skip at " + std::to_string(at));
        GameHarness game(WithStory());
        ASSERT_TRUE(game.RunToGameScene());
        game.RunSeconds(at);
        game.TapOrFail(kSkip);
        EXPECT_EQ(game.Find(kStory), nullptr);
        EXPECT_EQ(game.SavedInt("story"), 1);
        EXPECT_EQ(MainScale(), 1);
        game.SetSavedInt("story", 7);  // a second end would write 1 again
        game.RunSeconds(35);
        EXPECT_EQ(game.SavedInt("story"), 7) << "the end ran once";
        EXPECT_EQ(MainScale(), 1);
    }
}

TEST(Story, AQuitMidStoryPlaysItAgain) {
    GameHarness game(WithStory());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(10);
    game.Restart();
    ASSERT_TRUE(game.RunToGameScene());
    EXPECT_NE(game.Find(kStory), nullptr);
    EXPECT_EQ(game.SavedInt("story"), 0);
}

}  // namespace
