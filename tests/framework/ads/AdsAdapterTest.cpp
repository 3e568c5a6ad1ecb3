// The adapter against a service that reports whatever the test says, in any order (a real client can).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/IAdMediation.h"
#include "engine/platform/Services.h"
#include "framework/ads/ADS_Mediarix.h"

namespace {

// Claims to be ready for both kinds of ad and reports nothing on its own; a test decides through
// Report which event arrives, for which kind and placement.
class ScriptedAds final : public eng::IAdMediation {
  public:
    void Init(const std::string&, const std::vector<eng::AdUnit>&) override {}
    bool IsRewardedReady() override { return true; }
    void ShowRewarded(const std::string& placement) override { shown.push_back(placement); }
    bool IsInterstitialReady() override { return true; }
    void LoadInterstitial() override { ++loads; }
    void ShowInterstitial(const std::string& placement) override { shown.push_back(placement); }
    void LoadBanner(eng::BannerPosition) override {}
    void HideBanner() override {}
    void Report(eng::AdEventType type, eng::AdKind kind, const std::string& placement) {
        Deliver({type, kind, placement, ""});
    }
    std::vector<std::string> shown;
    int loads = 0;
};

class AdsAdapterTest : public ::testing::Test {
  protected:
    // The service is a member of the fixture, so the global pointer to it is cleared in TearDown,
    // before the fixture is destroyed.
    void SetUp() override { eng::Services::SetAds(&service); }
    void TearDown() override { eng::Services::SetAds(nullptr); }
    void Frame() { engine.Step(1.0f / 60); }

    eng::Engine engine;
    ScriptedAds service;
};

TEST_F(AdsAdapterTest, ALateRewardOfAnEarlierVideoNeverPaysTheNewerRequest) {
    ADS_Mediarix ads("", "DefaultInterstitial", "DefaultBanner");
    int flyBox = 0, wheel = 0;
    ASSERT_TRUE(ads.PlayStimulateAds([&flyBox] { ++flyBox; }, "FlyBox"));
    // The second request takes the place of the first, whose handler is dropped.
    ASSERT_TRUE(ads.PlayStimulateAds([&wheel] { ++wheel; }, "Wheel"));
    service.Report(eng::AdEventType::Reward, eng::AdKind::Rewarded, "FlyBox");
    Frame();
    // The FlyBox reward does not match the pending Wheel placement, so it neither pays nor uses up
    // the waiting handler.
    EXPECT_EQ(flyBox, 0);
    EXPECT_EQ(wheel, 0);
    EXPECT_TRUE(ads.HasRewardHandler());
    // Reported twice before a frame runs: the first report uses up the handler, so wheel ends at 1
    // and not 2.
    service.Report(eng::AdEventType::Reward, eng::AdKind::Rewarded, "Wheel");
    service.Report(eng::AdEventType::Reward, eng::AdKind::Rewarded, "Wheel");
    Frame();
    EXPECT_EQ(wheel, 1);
    EXPECT_FALSE(ads.HasRewardHandler());
}

TEST_F(AdsAdapterTest, ReportsOfTheOtherKindNeverRunAHandler) {
    ADS_Mediarix ads("", "DefaultInterstitial", "DefaultBanner");
    int video = 0, inters = 0, missed = 0;
    // Both requests use the same placement, so the kind of ad is what tells their events apart.
    ASSERT_TRUE(ads.PlayStimulateAds([&video] { ++video; }, "Online"));
    ASSERT_TRUE(ads.PlayInsertAds([&inters] { ++inters; }, "Online", [&missed] { ++missed; }));
    service.Report(eng::AdEventType::Reward, eng::AdKind::Interstitial, "Online");
    service.Report(eng::AdEventType::Shown, eng::AdKind::Rewarded, "Online");
    service.Report(eng::AdEventType::Closed, eng::AdKind::Rewarded, "Online");  // the video closes unrewarded
    Frame();
    EXPECT_EQ(video, 0);
    EXPECT_EQ(inters, 0);
    EXPECT_EQ(missed, 0) << "the video's close is not the interstitial's";
    EXPECT_TRUE(ads.HasIntersHandler());
    service.Report(eng::AdEventType::Shown, eng::AdKind::Interstitial, "Online");
    Frame();
    EXPECT_EQ(inters, 1);
    // This load follows the interstitial's shown event and fetches the next ad.
    EXPECT_EQ(service.loads, 1);
}

TEST_F(AdsAdapterTest, ADestroyedAdapterLeavesOnlyHarmlessHandlers) {
    int paid = 0;
    {
        // The inner block destroys the adapter while its request is still pending. The counter
        // lives outside the block, so a handler run afterwards would show in it.
        ADS_Mediarix ads("", "DefaultInterstitial", "DefaultBanner");
        ASSERT_TRUE(ads.PlayStimulateAds([&paid] { ++paid; }, "FlyBox"));
    }
    service.Report(eng::AdEventType::Reward, eng::AdKind::Rewarded, "FlyBox");
    Frame();
    EXPECT_EQ(paid, 0);
}

}  // namespace
