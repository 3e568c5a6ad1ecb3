// Pause and resume: offline and online time, the user properties, the time-away broadcast.
#include <gtest/gtest.h>

#include "economy/GamePanel.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "tests/framework/shell/ShellFixture.h"

namespace {

// Records every OffLineTime broadcast.
struct AwayListener {
    AwayListener() {
        EventCenter::AddListener<int>(EventName::OffLineTime, this, [this](int s) { seconds.push_back(s); });
    }
    ~AwayListener() { EventCenter::RemoveAllOf(this); }
    std::vector<int> seconds;
};

}  // namespace

TEST_F(ShellTest, ResumeUpToTutorialStep18PaysAndBroadcastsNothing) {
    for (int guide : {1, 18}) {
        SCOPED_TRACE(guide);
        game.SetSavedInt("guide", guide);
        const BigNum::Value gold = game.SavedBigNum("gold");
        AwayListener away;
        game.Away(3600);
        EXPECT_TRUE(away.seconds.empty());
        EXPECT_EQ(game.SavedBigNum("gold"), gold);
        EXPECT_EQ(LocalData::GetTime("loginTime"), game.Now());
    }
}

TEST_F(ShellTest, ResumeAfterStep18BroadcastsTheSecondsAwayOnce) {
    game.SetSavedInt("guide", 19);
    AwayListener away;
    const int minimum = Model::instance->GlobalInt("offlineIncomeMin");
    game.Away(600);
    EXPECT_EQ(away.seconds, (std::vector<int>{600}));
    EXPECT_EQ(LocalData::GetTime("loginTime"), game.Now());
    // Shorter than the minimum still broadcasts.
    game.Away(minimum > 1 ? minimum - 1 : 0);
    ASSERT_EQ(away.seconds.size(), 2u);
    EXPECT_EQ(away.seconds[1], minimum > 1 ? minimum - 1 : 0);
    // A clock set back gives a negative time away.
    game.Away(0);
    game.Pause();
    game.clock().Set(game.Now().AddSeconds(-120));
    game.Resume();
    game.Step();
    EXPECT_EQ(away.seconds.back(), -120);
}

TEST_F(ShellTest, ASecondResumeWithoutAPauseCreditsNothing) {
    game.SetSavedInt("guide", 19);
    AwayListener away;
    game.Away(600);
    // A host that also sends a resume of its own (at start-up, say) must not pay the same absence again.
    Controller::instance->StartResume(false);
    game.Step();
    EXPECT_EQ(away.seconds, (std::vector<int>{600}));
    EXPECT_EQ(LocalData::GetTime("loginTime"), game.Now());
}

TEST_F(ShellTest, FirstResumeAfterAStartCreditsTheTimeSinceTheLastGame) {
    game.SetSavedInt("guide", 19);
    game.RunSeconds(1);
    game.Restart();
    AwayListener away;
    ASSERT_TRUE(game.RunToGameScene());
    // The absence is the loading screen's few seconds: credited once, at the end of the first game frame.
    ASSERT_EQ(away.seconds.size(), 1u);
    EXPECT_GE(away.seconds[0], 3);
    EXPECT_LE(away.seconds[0], 5);
    Controller::instance->StartResume(false);
    game.Step();
    EXPECT_EQ(away.seconds.size(), 1u);
}

TEST_F(ShellTest, PauseSavesOfflineAndOnlineTimeAndSendsTheUserProperties) {
    game.RunSeconds(30);
    const int before = game.SavedInt("onlineTime");
    const eng::DateTime login = *LocalData::GetTime("loginTime");
    game.SetSavedInt("ads", 4);
    game.SetSavedInt("transmigrationCount", 2);
    game.analytics().Clear();
    game.Pause();
    EXPECT_EQ(LocalData::GetTime("offlineTime"), game.Now());
    const int played = static_cast<int>(eng::SecondsBetween(login, game.Now()));
    EXPECT_EQ(game.SavedInt("onlineTime"), before + played);

    // The first item is open from the first run, so the power total is a real figure.
    ASSERT_GT(View::instance->gamePanel->Power(), 0);
    const nlohmann::json want = {
        {"Version", eng::Device::appVersion()},
        {"Gold", BigNum::Show(game.SavedBigNum("gold"))},
        {"Diamond", game.SavedInt("diamond")},
        {"TotalGold", BigNum::Show(game.SavedBigNum("totalGold"))},
        {"TotalDiamond", 0},
        {"TotalPower", View::instance->gamePanel->Power()},
        {"Transmigration", 2},
        {"FinishTarget", 0},
        {"LevelID", 0},
        {"Ads", 4},
        {"OnlineTime", before + played},
    };
    nlohmann::json sent = nlohmann::json::object();
    for (const eng::ServiceCall& c : game.analytics().Find("SetUserProperty"))
        sent[c.name] = c.properties["value"];
    EXPECT_EQ(sent, want);
    EXPECT_TRUE(sent["Gold"].is_string());
    EXPECT_TRUE(sent["OnlineTime"].is_number_integer());
    game.Resume();
}

TEST_F(ShellTest, TwoPausesWithoutAResumeEachAddTheTimeSinceTheSameLogin) {
    game.RunSeconds(1);  // past the session's first checkpoint, which moves the login time on
    const eng::DateTime login = *LocalData::GetTime("loginTime");
    const int before = game.SavedInt("onlineTime");
    game.RunSeconds(5);
    game.Pause();
    const int first = static_cast<int>(eng::SecondsBetween(login, game.Now()));
    EXPECT_EQ(game.SavedInt("onlineTime"), before + first);
    // The engine ignores a repeated pause, so the host is told directly.
    Controller::instance->OnApplicationPause(true);
    EXPECT_EQ(game.SavedInt("onlineTime"), before + 2 * first);
    game.Resume();
}

TEST_F(ShellTest, PlayKeepsTheOnlineTimeAndTheMomentLastSeenUpToDate) {
    game.RunSeconds(1);  // the session's first checkpoint has run: online time counts from the login time on
    const int before = game.SavedInt("onlineTime");
    const eng::DateTime start = *LocalData::GetTime("loginTime");
    for (int i = 0; i < 4; ++i) {
        game.RunSeconds(9);
        // No pause: what a game killed now leaves in its save.
        const int64_t played = eng::SecondsBetween(start, game.Now());
        const int online = game.SavedInt("onlineTime") - before;
        EXPECT_LE(online, played);
        EXPECT_GE(online, played - View::kSessionCheckpointSeconds);
        const int64_t sinceSeen = eng::SecondsBetween(*LocalData::GetTime("offlineTime"), game.Now());
        EXPECT_GE(sinceSeen, 0);
        EXPECT_LE(sinceSeen, View::kSessionCheckpointSeconds);
    }
    // A pause adds only the rest: the online time is the time played, once.
    game.Pause();
    EXPECT_EQ(game.SavedInt("onlineTime") - before, eng::SecondsBetween(start, game.Now()));
    game.Resume();
}
