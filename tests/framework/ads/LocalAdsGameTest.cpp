// The game on the local ad service (the one a played game uses), as a player meets it.
#include <string>

#include "engine/platform/LocalAdMediation.h"
#include "engine/platform/LocalAdOverlay.h"
#include "engine/platform/Services.h"
#include "tests/framework/ads/AdsTestSupport.h"

namespace {

// Replaces the base SetUp and TearDown without calling them, since the ad service has to be
// swapped between building the game and running it. The controller is one shared instance, so it
// is reset before and after each test.
class LocalAdsGameTest : public AdsGameTest {
  protected:
    void SetUp() override {
        AdsController::instance().Reset();
        game = std::make_unique<GameHarness>(options);
        // In place of the harness's recording service, before the loading screen starts the ads.
        eng::Services::SetAds(&local);
        ASSERT_TRUE(game->RunToGameScene());
    }
    void TearDown() override {
        // The game goes first, while the service it uses is still registered; the pointer is then
        // cleared before the member it points to is destroyed.
        game.reset();
        eng::Services::SetAds(nullptr);
        AdsController::instance().Reset();
    }
    eng::LocalAdMediation local;
};

TEST_F(LocalAdsGameTest, ARequestedVideoShowsTheAdOverlayAndThenPays) {
    // The video has to finish loading before a request for it can succeed.
    game->RunSeconds(eng::LocalAdMediation::kRewardedLoadSeconds);
    int paid = 0;
    ASSERT_TRUE(Ads().PlayStimulateAds(
        [&paid] {
            ++paid;
            AdsController::instance().AdsCallback(AdsController::AdPos::FlyBox);
        },
        "FlyBox"));
    // The overlay is looked for after one step, not straight after the request.
    game->Step();
    ASSERT_NE(game->Find(eng::LocalAdOverlay::kNodeName), nullptr);
    EXPECT_EQ(game->Text("LocalAdOverlay/shade/card/title"), "测试广告");
    EXPECT_EQ(game->Text("LocalAdOverlay/shade/card/kind"), "激励视频");
    const eng::TapResult tap = game->harness().TapXY(540, 960);
    EXPECT_EQ(tap.handler.get(), game->Find("LocalAdOverlay/shade")) << "the ad covers the game";
    game->Step();
    EXPECT_EQ(SentCount("video_click"), 1) << "a tap on the ad is a click";
    // The two runs bracket the end of the ad: half a second before it nothing is paid, and half a
    // second after it the payment has been made.
    game->RunSeconds(eng::LocalAdMediation::kShowSeconds - 0.5);
    EXPECT_EQ(paid, 0) << "paid only once the ad has run";
    game->RunSeconds(1);
    EXPECT_EQ(game->Find(eng::LocalAdOverlay::kNodeName), nullptr);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(game->SavedInt("ads"), 1);
}

TEST_F(LocalAdsGameTest, WithNoFillTheNoAdBannerShows) {
    local.SetMode(eng::LocalAdMediation::Mode::NoFill);
    // Waits out the loading time, so the refusal below comes from the missing fill and not from a
    // load still under way.
    game->RunSeconds(eng::LocalAdMediation::kRewardedLoadSeconds);
    EXPECT_FALSE(Ads().PlayStimulateAds([] { FAIL() << "no ad, no pay"; }, "FlyBox"));
    game->RunSeconds(0.5);
    EXPECT_EQ(BannersShowing(NoAdText()), 1);
    EXPECT_EQ(game->Find(eng::LocalAdOverlay::kNodeName), nullptr);
}

TEST_F(LocalAdsGameTest, WithNoRewardTheVideoClosesAndNothingIsPaid) {
    local.SetMode(eng::LocalAdMediation::Mode::NoReward);
    game->RunSeconds(eng::LocalAdMediation::kRewardedLoadSeconds);
    int paid = 0;
    // The request succeeds here, unlike with no fill: the video does run, and only its reward is
    // withheld.
    ASSERT_TRUE(Ads().PlayStimulateAds([&paid] { ++paid; }, "Wheel"));
    game->RunSeconds(eng::LocalAdMediation::kShowSeconds + 0.5);
    EXPECT_EQ(game->Find(eng::LocalAdOverlay::kNodeName), nullptr);
    EXPECT_EQ(paid, 0);
}

}  // namespace
