/*
 * Checks the recording services, which note each call and let a test decide which ad events
 * happen, and the Services registry through which callers reach whichever service is installed. An
 * ad event is queued when it is fired and reaches its handler in the next engine step, so tests
 * that expect events create an engine first and step it before looking. Recorded calls are
 * compared as JSON text, which also serves to search them for keys. The registry tests show that
 * calls are harmless without an installed service and stop reaching one after a reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/RecordingAds.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/RecordingAttribution.h"
#include "engine/platform/Services.h"

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60;

// One delivered event with its label. The error text matters for failures, where it must not be
// empty.
struct Seen {
    std::string what;
    AdKind kind;
    std::string placement;
    std::string error;
};

// Sets every handler of `ads` to append to `seen`.
void Watch(IAdMediation& ads, std::vector<Seen>& seen) {
    auto rec = [&seen](const char* what) {
        return [&seen, what](const AdEvent& e) { seen.push_back({what, e.kind, e.placement, e.error}); };
    };
    ads.callbacks.onReward = rec("reward");
    ads.callbacks.onShown = rec("shown");
    ads.callbacks.onClosed = rec("closed");
    ads.callbacks.onFailed = rec("failed");
    ads.callbacks.onClicked = rec("clicked");
}

TEST(RecordingAds, EventsArriveOnTheNextFrameNeverInsideTheCall) {
    Engine engine;
    RecordingAds ads;
    std::vector<Seen> seen;
    Watch(ads, seen);

    ads.ShowRewarded("FlyBox");
    // Takes no placement: the event carries the one from the latest ShowRewarded, here FlyBox.
    ads.FireReward();
    ads.FireClosed(AdKind::Rewarded);
    EXPECT_TRUE(seen.empty());
    // A single step delivers both queued events, in the order they were fired.
    engine.Step(kDt);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, "reward");
    EXPECT_EQ(seen[0].placement, "FlyBox");
    EXPECT_EQ(seen[1].what, "closed");

    // Nothing ready: the failure too comes a frame later.
    seen.clear();
    // A rewarded ad is ready by default, which is why the first show did not fail. Clearing the
    // flag makes the next show queue a failure by itself, with no Fire call.
    ads.rewardedReady = false;
    ads.ShowRewarded("Wheel");
    EXPECT_TRUE(seen.empty());
    engine.Step(kDt);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].what, "failed");
    EXPECT_EQ(seen[0].placement, "Wheel");
    EXPECT_FALSE(seen[0].error.empty());
}

TEST(RecordingAds, TheHandlerSetAtDeliveryRunsAndMayReplaceItself) {
    Engine engine;
    RecordingAds ads;
    std::vector<std::string> ran;
    ads.callbacks.onReward = [&](const AdEvent&) { ran.push_back("first"); };
    ads.ShowRewarded("Offline");
    ads.FireReward();
    // Replaced before the event is delivered: only the new handler runs (how a client unsubscribes).
    std::string tag = "second";
    // The string lives inside the closure that the first statement of the body replaces. Reading
    // it afterwards works only if delivery keeps the closure alive for the length of the call, for
    // instance by running a copy.
    ads.callbacks.onReward = [&ran, &ads, tag](const AdEvent&) {
        ads.callbacks.onReward = nullptr;  // destroys the stored closure while this call runs
        ran.push_back(tag);                // the capture must still be readable
    };
    engine.Step(kDt);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});

    // The handler cleared itself during the last delivery, so this event finds none and has to be
    // skipped without a call.
    ads.FireReward();
    engine.Step(kDt);
    EXPECT_EQ(ran.size(), 1u) << "a cleared handler must not run";
}

TEST(RecordingAds, EventsOfADestroyedClientAreDropped) {
    Engine engine;
    bool ran = false;
    // Held by pointer so that the client can be destroyed while the engine, which still has its
    // event waiting, lives on.
    auto ads = std::make_unique<RecordingAds>();
    ads->callbacks.onClicked = [&](const AdEvent&) { ran = true; };
    ads->FireClicked(AdKind::Interstitial);
    ads.reset();
    engine.Step(kDt);
    EXPECT_FALSE(ran);
}

TEST(RecordingAds, WithoutAnEngineEventsAreDroppedWithAWarning) {
    // A precondition: an engine left current by another test would accept the event, and the
    // warning would not appear.
    ASSERT_FALSE(Engine::HasCurrent());
    LogCapture capture;
    RecordingAds ads;
    // With no engine there is no next frame to deliver on. The event is given up with a warning
    // and is not run on the spot, which would break the rule that handlers do not run inside the
    // call.
    ads.FireReward();
    EXPECT_TRUE(capture.Contains("dropped"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST(RecordingAds, InterstitialsLoadOnlyWhenAskedAndAreUsedUpByAShow) {
    Engine engine;
    RecordingAds ads;
    std::vector<Seen> seen;
    Watch(ads, seen);

    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.ShowInterstitial("Online");
    // The load finishes inside the call, so no step is needed before the ad is ready. The switch
    // interstitialLoads further down turns this off.
    ads.LoadInterstitial();
    EXPECT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial("Online");
    // The ad is used up by the show call itself, before any event about it is delivered.
    EXPECT_FALSE(ads.IsInterstitialReady());
    ads.FireShown(AdKind::Interstitial);
    ads.FireClicked(AdKind::Interstitial);
    engine.Step(kDt);
    // The three events are the failure from the first show and the two fired by hand. The second
    // show succeeds and reports nothing on its own, so a test has to fire what should follow.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "failed");
    EXPECT_EQ(seen[1].what, "shown");
    EXPECT_EQ(seen[1].kind, AdKind::Interstitial);
    EXPECT_EQ(seen[1].placement, "Online");
    EXPECT_EQ(seen[2].what, "clicked");

    ads.interstitialLoads = false;
    ads.LoadInterstitial();
    EXPECT_FALSE(ads.IsInterstitialReady());
    // Calls count whatever their outcome: one of the two loads brought no ad, and one of the two
    // shows failed.
    EXPECT_EQ(ads.Count("LoadInterstitial"), 2);
    EXPECT_EQ(ads.Count("ShowInterstitial", "Online"), 2);
}

TEST(RecordingServices, RecordEveryCallAndNeverAKey) {
    const std::string appKey = "0a1b2c3d";
    const std::string devKey = "AbCdEfGhIjKlMnOpQrStUv";
    RecordingAds ads;
    RecordingAnalytics analytics;
    RecordingAttribution attribution;

    ads.Init(appKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall, AdUnit::Banner});
    ads.ShowRewarded("");
    ads.LoadBanner(BannerPosition::Bottom);
    analytics.EnableAutoTrack();
    analytics.SetUserPropertyOnce("Channel", "TapTap");
    analytics.SetUserProperty("Gold", "1.5K");
    analytics.AddUserProperty("ads", 1);
    analytics.Track("WatchAds", {{"Pos", "FlyBox"}});
    analytics.Track("NoAd", nullptr);
    attribution.SetDevKey(devKey);
    attribution.SetCollection(Collection::Imei, false);
    attribution.SetCollection(Collection::AndroidId, false);
    attribution.SetAppId("com.idlegame.app");
    attribution.Init(devKey);
    attribution.Start();
    attribution.SendEvent("day_1_start", {{"up", "1"}});

    using J = nlohmann::json;
    // Each row gives service, call, name and properties. Where a key was passed the name is just
    // set. In the first row the four strings become a JSON array under adUnits, and the null
    // properties of NoAd turn into an empty object.
    const std::vector<ServiceCall> expected = {
        {"ads", "Init", "set", {{"adUnits", {"RewardedVideo", "Interstitial", "Offerwall", "Banner"}}}},
        {"ads", "ShowRewarded", "", J::object()},
        {"ads", "LoadBanner", "bottom", J::object()},
        {"analytics", "EnableAutoTrack", "", J::object()},
        {"analytics", "SetUserPropertyOnce", "Channel", {{"value", "TapTap"}}},
        {"analytics", "SetUserProperty", "Gold", {{"value", "1.5K"}}},
        {"analytics", "AddUserProperty", "ads", {{"value", 1}}},
        {"analytics", "Track", "WatchAds", {{"Pos", "FlyBox"}}},
        {"analytics", "Track", "NoAd", J::object()},
        {"attribution", "SetDevKey", "set", J::object()},
        {"attribution", "SetCollection", "imei", {{"collect", false}}},
        {"attribution", "SetCollection", "androidId", {{"collect", false}}},
        {"attribution", "SetAppId", "com.idlegame.app", J::object()},
        {"attribution", "Init", "set", J::object()},
        {"attribution", "Start", "", J::object()},
        {"attribution", "SendEvent", "day_1_start", {{"up", "1"}}},
    };
    // Each service keeps its own list, so the calls are joined by service, in the order of the
    // expected table, not by the time they were made.
    std::vector<ServiceCall> all = ads.calls;
    all.insert(all.end(), analytics.calls.begin(), analytics.calls.end());
    all.insert(all.end(), attribution.calls.begin(), attribution.calls.end());
    ASSERT_EQ(all.size(), expected.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].ToJson().dump(), expected[i].ToJson().dump()) << "call " << i;
    // Searches the full text of each call, so a key would be found in a name as well as in the
    // properties.
    for (const ServiceCall& c : all) {
        const std::string text = c.ToJson().dump();
        EXPECT_EQ(text.find(appKey), std::string::npos) << text;
        EXPECT_EQ(text.find(devKey), std::string::npos) << text;
    }
    // An integer stays an integer, a text a text.
    EXPECT_TRUE(analytics.Last("AddUserProperty", "ads")->properties["value"].is_number_integer());
    EXPECT_TRUE(analytics.Last("SetUserProperty", "Gold")->properties["value"].is_string());
}

TEST(RecordingAnalytics, MisusedCallsAreLoggedAsErrors) {
    LogCapture capture;
    RecordingAnalytics analytics;
    analytics.Track("OpenPanel", nlohmann::json::array({1, 2}));
    analytics.AddUserProperty("ads", "one");
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains("Track(\"OpenPanel\")"));
    EXPECT_TRUE(capture.Contains("AddUserProperty(\"ads\")"));
    // The misuse is reported, but the event is still recorded, with the unusable array replaced by
    // empty properties.
    ASSERT_EQ(analytics.Count("Track", "OpenPanel"), 1);
    EXPECT_TRUE(analytics.Last("Track")->properties.empty());
}

TEST(Services, DoNothingUntilInstalledAndAfterUninstall) {
    // The registry is shared by the whole process, so the test first drops whatever may have been
    // installed before it.
    Services::Reset();
    EXPECT_FALSE(Services::HasAds());
    // Without an installed service the registry still returns a usable object that says nothing is
    // ready, so callers need no check of their own.
    EXPECT_FALSE(Services::Ads().IsRewardedReady());
    EXPECT_FALSE(Services::Ads().IsInterstitialReady());
    Services::Ads().ShowRewarded("FlyBox");
    Services::Analytics().Track("OpenPanel", {{"Name", "x"}});
    Services::Attribution().SendEvent("video_click", {{"up", "1"}});

    RecordingAds ads;
    RecordingAnalytics analytics;
    RecordingAttribution attribution;
    // The registry keeps the address of a local object here, so it must be reset before these
    // locals go out of scope.
    Services::SetAds(&ads);
    Services::SetAnalytics(&analytics);
    Services::SetAttribution(&attribution);
    EXPECT_EQ(&Services::Ads(), &ads);
    Services::Analytics().Track("OpenPanel", {{"Name", "x"}});
    Services::Attribution().SendEvent("video_click", {{"up", "1"}});
    EXPECT_EQ(analytics.Count("Track", "OpenPanel"), 1);
    EXPECT_EQ(attribution.Count("SendEvent", "video_click"), 1);

    Services::Reset();
    EXPECT_NE(&Services::Ads(), &ads);
    Services::Analytics().Track("OpenPanel", {{"Name", "x"}});
    // Still 1 from the call made while installed: the calls before installation and after the
    // reset went elsewhere.
    EXPECT_EQ(analytics.Count("Track"), 1);
}

}  // namespace
}  // namespace eng
