/*
 * Drives the ad layer inside a booted game, from the request to the counters and service calls
 * that follow. A request leaves a handler waiting in the adapter; the fake ad service then fires
 * reward, shown, closed or click events, and a step of the game lets them take effect before the
 * results are read. Handlers that call the ads controller raise the saved counters and send
 * analytics and attribution events. The fakes record their calls in order, so tests can compare
 * whole sequences as well as counts.
 */
#include <string>
#include <vector>

#include "framework/ads/ADS_Mediarix.h"
#include "framework/foundations/LocalData.h"
#include "tests/framework/ads/AdsTestSupport.h"

namespace {

using Pos = AdsController::AdPos;

TEST_F(AdsGameTest, ThreeMissesWithinThreeSecondsGiveThreePromptsAndOneNoAd) {
    game->ads().rewardedReady = false;
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Ads().PlayStimulateAds([&paid] { ++paid; }, "FlyBox"));
        // Three half seconds put the clock 1.5 s after the first miss. The 1.6 s run below brings
        // it to 3.1 s, just past the three quiet seconds, so the fourth miss is reported.
        game->RunSeconds(0.5);
    }
    EXPECT_EQ(BannersShowing(NoAdText()), 3);
    EXPECT_EQ(game->analytics().Count("Track", "NoAd"), 1);

    // Past the quiet time since that report, a miss reports again.
    game->RunSeconds(1.6);
    EXPECT_FALSE(Ads().PlayStimulateAds([&paid] { ++paid; }, "FlyBox"));
    game->RunSeconds(0.3);
    EXPECT_EQ(game->analytics().Count("Track", "NoAd"), 2);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(game->ads().Count("ShowRewarded"), 0) << "nothing is shown on a miss";
}

TEST_F(AdsGameTest, OnlyTheLatestRewardedRequestIsPaidAndOnlyOnce) {
    int first = 0, second = 0;
    // Both requests use one placement name, so the name cannot tell them apart; the second request
    // replaces the handler of the first.
    ASSERT_TRUE(Ads().PlayStimulateAds([&first] { ++first; }, "FlyBox"));
    ASSERT_TRUE(Ads().PlayStimulateAds([&second] { ++second; }, "FlyBox"));
    game->ads().FireReward();
    game->Step();
    EXPECT_EQ(first, 0) << "the first request was never rewarded";
    EXPECT_EQ(second, 1);

    // The same reward reported again pays nothing more.
    game->ads().FireReward();
    game->Step();
    EXPECT_EQ(second, 1);

    // A video closed before its reward pays nothing, even if a reward report straggles in after the close.
    int third = 0;
    ASSERT_TRUE(Ads().PlayStimulateAds([&third] { ++third; }, "Wheel"));
    // Both events arrive before the step, in this order: the close ends the request, so the reward
    // after it finds no handler.
    game->ads().FireClosed(eng::AdKind::Rewarded);
    game->ads().FireReward();
    game->Step();
    EXPECT_EQ(third, 0);
    EXPECT_EQ(game->ads().lastPlacement(eng::AdKind::Rewarded), "Wheel");
}

TEST_F(AdsGameTest, TheCooldownVideoIsRequestedAsTransmigrationAndCountedAsTransmigrationCD) {
    // The name given to the ad service and the position counted in the handler are separate
    // values. The reward runs the handler, so analytics carry the second one.
    ASSERT_TRUE(Ads().PlayStimulateAds([] { AdsController::instance().AdsCallback(Pos::TransmigrationCD); },
                                       AdsController::PosName(Pos::Transmigration)));
    EXPECT_EQ(game->ads().lastPlacement(eng::AdKind::Rewarded), "Transmigration");
    game->ads().FireReward();
    game->Step();
    const eng::ServiceCall* watch = game->analytics().Last("Track", "WatchAds");
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->properties, (nlohmann::json{{"Pos", "TransmigrationCD"}}));
    EXPECT_EQ(game->SavedInt("ads"), 1);
}

TEST_F(AdsGameTest, EveryPlacementIsCountedUnderItsOwnName) {
    struct Case {
        Pos pos;
        const char* name;
        int value;
    };
    // Names and numbers are written out here so that renaming or reordering a placement fails the
    // test.
    const std::vector<Case> cases = {{Pos::UnlockProfit, "UnlockProfit", 0},
                                     {Pos::FlyBox, "FlyBox", 1},
                                     {Pos::Transmigration, "Transmigration", 2},
                                     {Pos::TransmigrationCD, "TransmigrationCD", 3},
                                     {Pos::Wheel, "Wheel", 4},
                                     {Pos::NormalBox, "NormalBox", 5},
                                     {Pos::Offline, "Offline", 6},
                                     {Pos::Online, "Online", 7}};
    int videos = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.pos), c.value);
        EXPECT_STREQ(AdsController::PosName(c.pos), c.name);
        // The recordings are cleared for each case but the saved counters are not, so ads grows
        // from 1 to 7 over the rewarded placements.
        game->analytics().Clear();
        game->attribution().Clear();
        AdsController::instance().AdsCallback(c.pos);
        // Online is the one interstitial in the table and comes last: ads then stays at 7 while
        // inters goes from 0 to 1.
        const bool inters = c.pos == Pos::Online;
        if (!inters) ++videos;
        EXPECT_EQ(game->SavedInt("ads"), videos);
        EXPECT_EQ(game->SavedInt("inters"), inters ? 1 : 0);
        const eng::ServiceCall* add = game->analytics().Last("AddUserProperty");
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->name, inters ? "inters" : "ads");
        EXPECT_EQ(add->properties["value"], 1);
        const eng::ServiceCall* track = game->analytics().Last("Track", inters ? "WatchInters" : "WatchAds");
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->properties, (nlohmann::json{{"Pos", c.name}}));
        EXPECT_EQ(SentCount(inters ? "intersPersonalValue" : "rewardAdsPersonalValue"), 1);
    }
}

TEST_F(AdsGameTest, ASecondInitKeepsTheFirstProvider) {
    IAds* first = AdsController::instance().AdsInstance();
    ASSERT_NE(first, nullptr) << "the loading screen hands the adapter over";
    EXPECT_NE(dynamic_cast<ADS_Mediarix*>(first), nullptr);
    // Init drops this second adapter and keeps the first, to which callers may still hold the raw
    // pointer from AdsInstance.
    AdsController::instance().Init(
        std::make_unique<ADS_Mediarix>("", "DefaultInterstitial", "DefaultBanner"));
    EXPECT_EQ(AdsController::instance().AdsInstance(), first);

    // The null Init logs an error, so the harness is told to expect it before the call is made.
    game->ExpectErrors("given no ad provider");
    AdsController::instance().Init(nullptr);
    EXPECT_EQ(AdsController::instance().AdsInstance(), first);

    // The kept adapter still works (the dropped one left nothing dangling on the service).
    int paid = 0;
    ASSERT_TRUE(Ads().PlayStimulateAds([&paid] { ++paid; }, "Offline"));
    game->ads().FireReward();
    // A click reported after the reward is still counted as a video click.
    game->ads().FireClicked(eng::AdKind::Rewarded);
    game->Step();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(SentCount("video_click"), 1);
}

TEST_F(AdsGameTest, TheLoadingScreenStartsAttributionThenAdsThenAnalytics) {
    const auto& attribution = game->attribution().calls;
    std::vector<std::string> calls;
    // Events sent by now are left out, since the test is about the start-up calls and their order.
    for (const eng::ServiceCall& c : attribution)
        if (c.call != "SendEvent") calls.push_back(c.call + " " + c.name);
    // An entry is the call, a space and the name, so a call recorded without a name keeps its
    // trailing space. Comparing whole vectors fixes both which calls are made and their order.
    EXPECT_EQ(calls, (std::vector<std::string>{"SetDevKey ", "SetCollection imei", "SetCollection androidId",
                                               "SetAppId com.idlegame.app", "Init ", "Start "}));
    EXPECT_EQ(game->attribution().Find("SetCollection")[0].properties["collect"], false);
    EXPECT_EQ(game->attribution().Find("SetCollection")[1].properties["collect"], false);

    const eng::ServiceCall* init = game->ads().Last("Init");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->properties["adUnits"],
              (nlohmann::json{"RewardedVideo", "Interstitial", "Offerwall", "Banner"}));

    // Stops the test when fewer than three calls were recorded, because indexing past the end of a
    // vector is undefined.
    ASSERT_GE(game->analytics().calls.size(), 3u);
    EXPECT_EQ(game->analytics().calls[0].call, "EnableAutoTrack");
    EXPECT_EQ(game->analytics().calls[1].call + " " + game->analytics().calls[1].name,
              "SetUserPropertyOnce RegisterTime");
    EXPECT_EQ(game->analytics().calls[2].call + " " + game->analytics().calls[2].name,
              "SetUserPropertyOnce Channel");
    EXPECT_EQ(game->analytics().calls[2].properties["value"], "TapTap");
}

class AdsKeysTest : public AdsGameTest {
  protected:
    void SetUp() override {
        // The keys must be set before the base SetUp, because that boots the game and its loading
        // screen passes them to the services. The base TearDown clears the settings, so the keys
        // do not carry over into the next test.
        eng::Settings::Set("ads.appKey", kAppKey);
        eng::Settings::Set("attribution.devKey", kDevKey);
        AdsGameTest::SetUp();
    }
    static constexpr const char* kAppKey = "9f3c0a7e";
    static constexpr const char* kDevKey = "Zq4Rt7Yu1Io9Pa3Sd5Fg8H";
};

TEST_F(AdsKeysTest, TheKeysReachTheServicesButNoRecordOrLogLine) {
    // The fakes record the word "set" in place of a key, which shows that a key arrived without
    // storing it.
    EXPECT_EQ(game->ads().Last("Init")->name, "set");
    EXPECT_EQ(game->attribution().Last("SetDevKey")->name, "set");
    EXPECT_EQ(game->attribution().Last("Init")->name, "set");
    for (const auto* rec : {&game->ads().calls, &game->analytics().calls, &game->attribution().calls})
        for (const eng::ServiceCall& c : *rec) {
            // Searching the record's JSON text covers whatever fields it writes out, not just the
            // name.
            const std::string line = c.ToJson().dump();
            EXPECT_EQ(line.find(kAppKey), std::string::npos) << line;
            EXPECT_EQ(line.find(kDevKey), std::string::npos) << line;
        }
    for (const eng::LogEntry& e : game->log().entries) {
        EXPECT_EQ(e.message.find(kAppKey), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(kDevKey), std::string::npos) << e.message;
    }
}

TEST_F(AdsGameTest, ClicksOnAdsReachAttributionWithTheirLevels) {
    // An empty handler will do, as the test needs an accepted request and not a payment.
    ASSERT_TRUE(Ads().PlayStimulateAds({}, "FlyBox"));
    // Levels fall on click counts 1 and 3, so the second click sends no level event.
    for (int i = 0; i < 3; ++i) game->ads().FireClicked(eng::AdKind::Rewarded);
    game->ads().interstitialReady = true;
    ASSERT_TRUE(Ads().PlayInsertAds({}, "Online"));
    // Interstitial clicks have their own counter, so this first one starts at level 1 although
    // three video clicks came before.
    game->ads().FireClicked(eng::AdKind::Interstitial);
    game->Step();
    std::vector<std::string> names;
    for (const eng::ServiceCall& c : Sent())
        if (c.name.find("click") != std::string::npos) names.push_back(c.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"video_click", "video_click_level_1", "video_click", "video_click",
                                        "video_click_level_2", "inters_click", "inters_click_level_1"}));
    EXPECT_EQ(Store().GetInt("video_click_count"), 3);
    EXPECT_EQ(Store().GetInt("inters_click_count"), 1);
}

TEST_F(AdsGameTest, InterstitialsLoadOnlyWhenAskedAndTheFirstRequestFindsNone) {
    EXPECT_EQ(game->ads().Count("LoadInterstitial"), 0);
    int shown = 0, missed = 0;
    // No interstitial has been loaded, so the request returns false and asks for a load instead.
    // That load is what lets the next request succeed.
    EXPECT_FALSE(Ads().PlayInsertAds([&shown] { ++shown; }, "Online", [&missed] { ++missed; }));
    EXPECT_EQ(game->ads().Count("LoadInterstitial"), 1);
    EXPECT_EQ(missed, 0) << "a request that returned false runs nothing";

    // An empty placement falls back to the default name given to the adapter.
    ASSERT_TRUE(Ads().PlayInsertAds([&shown] { ++shown; }, "", [&missed] { ++missed; }));
    EXPECT_EQ(game->ads().lastPlacement(eng::AdKind::Interstitial), "DefaultInterstitial");
    // The first shown event runs the handler and uses up the request, so the repeat adds nothing
    // and the close is not taken for a failure.
    game->ads().FireShown(eng::AdKind::Interstitial);
    game->ads().FireShown(eng::AdKind::Interstitial);
    game->ads().FireClosed(eng::AdKind::Interstitial);
    game->Step();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(missed, 0);
    // One load came from the refused request and one from the show.
    EXPECT_EQ(game->ads().Count("LoadInterstitial"), 2) << "the next one loads after a show";

    // Closed without "shown": the failure handler, once, and never the reward.
    ASSERT_TRUE(Ads().PlayInsertAds([&shown] { ++shown; }, "Online", [&missed] { ++missed; }));
    game->ads().FireClosed(eng::AdKind::Interstitial);
    // The close has already used up the request, so this late shown event finds no handler to run.
    game->ads().FireShown(eng::AdKind::Interstitial);
    game->Step();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(missed, 1);
}

TEST_F(AdsGameTest, BannersGoToTheBottomForOneAndToTheTopOtherwise) {
    Ads().ShowBanner(1);
    // The recorded name of the call tells which position was asked for: 1 gives the bottom, 0 the
    // top.
    EXPECT_EQ(game->ads().Last("LoadBanner")->name, "bottom");
    Ads().ShowBanner(0);
    EXPECT_EQ(game->ads().Last("LoadBanner")->name, "top");
    Ads().HideBanner();
    EXPECT_EQ(game->ads().Count("HideBanner"), 1);
}

}  // namespace
