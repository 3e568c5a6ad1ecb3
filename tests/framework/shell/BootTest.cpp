// Start-up through the loading screen, as a fresh install sees it.
#include <gtest/gtest.h>

#include "engine/base/Settings.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Image.h"
#include "framework/ads/ADS_Mediarix.h"
#include "framework/ads/AFSDK.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/LoadingPanel.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

namespace {

// Path of the loading panel while the first scene is up. Tests also use it to see that the panel
// is gone after the scene change.
constexpr const char* kLoading = "Canvas/loadingPanel(Clone)";

// Looks the panel up afresh on every call and gives null once its node is gone. Tests call it
// again after running frames instead of keeping a pointer that the scene change could leave
// dangling.
LoadingPanel* Loading(GameHarness& game) {
    eng::Node* n = game.Find(kLoading);
    return n ? n->GetComponent<LoadingPanel>() : nullptr;
}

}  // namespace

// Follows one complete start: the loading screen alone, the bar partly filled, then the game scene
// with its three singletons in place.
TEST(Boot, FreshStoreGoesThroughTheLoadingScreenIntoTheGameScene) {
    GameHarness game;
    ASSERT_NE(Loading(game), nullptr) << "the first scene is the loading screen";
    EXPECT_EQ(Controller::instance, nullptr);

    // The bar fills at 0.3 per second: after one second it stands at about 0.3, with no model yet.
    game.RunSeconds(1.0);
    LoadingPanel* lp = Loading(game);
    ASSERT_NE(lp, nullptr);
    // 0.3 per second over one second gives 0.3. The tolerance of 0.02 allows for time moving in
    // whole frames.
    EXPECT_NEAR(lp->progress->fillAmount, 0.3f, 0.02f);
    EXPECT_GE(lp->loadModelPoint, LoadingPanel::kModelPointMin);
    EXPECT_LE(lp->loadModelPoint, LoadingPanel::kModelPointMax);
    // At a fill of about 0.3 the bar has not reached loadModelPoint, so the model must not exist
    // yet.
    EXPECT_FALSE(lp->isLoadModel);
    EXPECT_EQ(Model::instance, nullptr);
    // The game scene loads in the background, and this flag holds it back until the bar allows the
    // switch.
    EXPECT_FALSE(lp->async->allowSceneActivation);

    ASSERT_TRUE(game.RunToGameScene());
    EXPECT_EQ(game.Find(kLoading), nullptr);
    ASSERT_NE(Controller::instance, nullptr);
    ASSERT_NE(View::instance, nullptr);
    ASSERT_NE(Model::instance, nullptr);
    EXPECT_TRUE(eng::Device::keepAwake());
    // The host survives scene loads; the panels live on the game canvas.
    EXPECT_EQ(Controller::instance->node()->parent(), &game.engine().keptRoot());
    EXPECT_EQ(View::instance->transform.get(), game.Find("Canvas"));
    // The first resume after the load stored the login time.
    EXPECT_EQ(LocalData::GetTime("loginTime"), game.Now());
    // First run: the daily reset ran.
    EXPECT_EQ(game.SavedInt("nowDayTime"), 20260101);
}

TEST(Boot, ModelIsBuiltAtItsPointAndActivationWaitsForTheFullBar) {
    GameHarness game;
    game.Step();
    LoadingPanel* lp = Loading(game);
    ASSERT_NE(lp, nullptr);
    // Read once before the loop, because lp is looked up again every frame.
    const float point = lp->loadModelPoint;
    // Frame by frame: the model comes in the first frame whose fill reaches the point, activation only from
    // 0.98.
    while (!lp->isLoadModel) {
        // While the model is missing, the fill must be below the point. A model that comes a frame
        // late would fail here, since the fill would already have passed it.
        EXPECT_LT(lp->progress->fillAmount, point);
        EXPECT_FALSE(lp->async->allowSceneActivation);
        game.Step();
        lp = Loading(game);
        // Also ends the loop: if the panel went before the model was built, the loop condition
        // would read through a null pointer.
        ASSERT_NE(lp, nullptr);
    }
    EXPECT_GE(lp->progress->fillAmount, point);
    EXPECT_NE(Model::instance, nullptr);
    // The frame that builds the model must not also release the scene.
    EXPECT_FALSE(lp->async->allowSceneActivation);
}

// At 0.3 per second a frame of 5 seconds is worth 1.5 bars, so the model point and the 0.98 mark
// are both crossed in one update. The model has to come first, and the activation waits for a
// later frame.
TEST(Boot, VeryLongFirstFrameBuildsTheModelAtOnceAndActivatesNext) {
    GameHarnessOptions o;
    o.engine.dt = 5;  // one frame fills the bar past 0.98
    GameHarness game(o);
    game.Step();
    LoadingPanel* lp = Loading(game);
    ASSERT_NE(lp, nullptr);
    EXPECT_TRUE(lp->isLoadModel);
    EXPECT_NE(Model::instance, nullptr);
    EXPECT_FALSE(lp->async->allowSceneActivation);
    // These steps leave room for the activation and the scene change that follows it. Three is an
    // allowance, not an exact count.
    game.Step();
    game.Step();
    game.Step();
    EXPECT_TRUE(game.InGameScene());
}

TEST(Boot, LogoFollowsTheSystemLanguage) {
    struct Case {
        eng::SystemLanguage language;
        const char* logo;
        // Whether the "des" node is still there after the first frame. Only Simplified Chinese
        // keeps it.
        bool keepsDes;
    };
    const Case cases[] = {
        {eng::SystemLanguage::ChineseSimplified, "Logo/Chinese", true},
        {eng::SystemLanguage::ChineseTraditional, "Logo/ChineseTraditional", false},
        {eng::SystemLanguage::English, "Logo/English", false},
        {eng::SystemLanguage::Other, "Logo/English", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logo);
        GameHarnessOptions o;
        o.engine.language = c.language;
        // The language is an option of the engine at start, so each case needs a harness of its
        // own.
        GameHarness game(o);
        game.Step();
        // A std::string is needed here because two C strings cannot be joined with +.
        const std::string root = kLoading;
        eng::Node* logo = game.Find(root + "/logo");
        ASSERT_NE(logo, nullptr);
        auto* img = logo->GetComponent<eng::Image>();
        ASSERT_NE(img, nullptr);
        // The logos are generated art: a build without it has no sprite to compare.
        if (eng::Resources::Exists(c.logo)) {
            // An assertion and not an expectation, because the size check below reads through the
            // sprite.
            ASSERT_TRUE(img->sprite);
            EXPECT_EQ(img->sprite, eng::SpriteCatalog::LoadSprite(c.logo));
            // Native size: the sprite's own pixels.
            EXPECT_EQ(logo->RectSize(), img->sprite->size());
        }
        EXPECT_EQ(game.Find(root + "/des") != nullptr, c.keepsDes);
    }
}

TEST(Boot, AnalyticsStartsWithTheOnceOnlyPropertiesAndTheChannelSetting) {
    // Has to be set before the harness starts, since the loading screen reads it during start-up.
    eng::Settings::Set(LoadingPanel::kChannelKey, "Google");
    GameHarness game;
    game.Step();
    // Cleared before the first check: a failing ASSERT returns from the test at once and would
    // leave the setting behind for the tests after it.
    eng::Settings::Clear();
    EXPECT_EQ(game.analytics().Count("EnableAutoTrack"), 1);
    const eng::ServiceCall* channel = game.analytics().Last("SetUserPropertyOnce", "Channel");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->properties["value"], "Google");
    const eng::ServiceCall* reg = game.analytics().Last("SetUserPropertyOnce", "RegisterTime");
    ASSERT_NE(reg, nullptr);
    // The time is written without leading zeros in month and day.
    EXPECT_EQ(reg->properties["value"], "2026/1/1 12:00:00");
}

TEST(Boot, ChannelSettingAcceptsNamesAndNumbers) {
    // The setting can be a channel's name or its number, so "1" means Google. An unknown name and
    // a number outside the range, here 3, both fall back to TapTap.
    const std::pair<const char*, LoadingPanel::Channel> cases[] = {
        {"TapTap", LoadingPanel::Channel::TapTap}, {"AppStore", LoadingPanel::Channel::AppStore},
        {"1", LoadingPanel::Channel::Google},      {"Nowhere", LoadingPanel::Channel::TapTap},
        {"3", LoadingPanel::Channel::TapTap},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        eng::Settings::Set(LoadingPanel::kChannelKey, text);
        EXPECT_EQ(LoadingPanel::ChannelFromSettings(), want);
    }
    eng::Settings::Clear();
    // With no setting at all the result is the same fallback.
    EXPECT_EQ(LoadingPanel::ChannelFromSettings(), LoadingPanel::Channel::TapTap);
}

TEST(Boot, GameSceneStartedDirectlyBuildsTheModelAndRunsNoServicesOrResume) {
    GameHarnessOptions o;
    o.boot.skipLoadingScene = true;
    GameHarness game(o);
    // No frames have to be run first: with the loading scene skipped, the harness is in the game
    // scene as soon as it is built.
    ASSERT_TRUE(game.InGameScene());
    EXPECT_NE(Model::instance, nullptr);
    game.RunSeconds(0.5);
    // The analytics start belongs to the loading screen, so half a second of play without that
    // screen must not trigger it.
    EXPECT_EQ(game.analytics().Count("EnableAutoTrack"), 0);
    // No load completion: the login time stays the first run's until the engine resumes.
    const auto firstLogin = LocalData::GetTime("loginTime");
    // Going away and coming back makes the engine resume, and that resume stores the login time.
    // After it the stored time equals the current one.
    game.Away(30);
    EXPECT_NE(LocalData::GetTime("loginTime"), firstLogin);
    EXPECT_EQ(LocalData::GetTime("loginTime"), game.Now());
}

TEST(Boot, GameSceneStartedDirectlyTakesTheNoAdPathOnTheFirstAdRequest) {
    GameHarnessOptions o;
    o.boot.skipLoadingScene = true;
    GameHarness game(o);
    game.Step();
    IAds* ads = AdsController::instance().AdsInstance();
    ASSERT_NE(ads, nullptr) << "a game scene started directly still has an ad provider";
    bool paid = false;
    // The request is refused by its return value. The callback holds a reference to the local
    // flag, so the half second run below happens while that flag is still in scope and would show
    // a late reward.
    EXPECT_FALSE(ads->PlayStimulateAds([&paid] { paid = true; }, "FlyBox"));
    game.RunSeconds(0.5);
    EXPECT_FALSE(paid);
    // The player sees a banner instead of an ad. Its text is compared through the same language
    // lookup, so the check does not depend on the language in use.
    EXPECT_EQ(game.Text("Canvas/promptBanner(Clone)/des"),
              Model::instance->GetLanguage(AdsCallBack::kNoAdText));
    EXPECT_EQ(game.analytics().Count("Track", "NoAd"), 1);
    EXPECT_EQ(game.ads().calls.size(), 0u) << "no ad service is asked for anything";
    // Counting a watched ad with no attribution service running reports to analytics only.
    AdsController::instance().AdsCallback(AdsController::AdPos::FlyBox);
    EXPECT_EQ(game.analytics().Count("Track", "WatchAds"), 1);
}

TEST(Boot, LoadingScreenHandsTheAdsControllerItsAdapter) {
    GameHarness game;
    ASSERT_TRUE(game.RunToGameScene());
    // The cast gives null both for a missing provider and for one of another type, so this one
    // check covers the two.
    EXPECT_NE(dynamic_cast<ADS_Mediarix*>(AdsController::instance().AdsInstance()), nullptr);
    EXPECT_NE(AFSDK::instance, nullptr);
}
