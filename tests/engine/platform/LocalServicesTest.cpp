/*
 * Exercises the local ad, analytics and attribution services without any network. The ad tests
 * boot a small game scene in a harness, start a service on it and move time forward by hand, while
 * the callbacks append each report to one list that the tests compare in order. Reports arrive on
 * a later frame than the call that causes them, so a test has to step the harness before it looks.
 * The log tests make calls through the service interfaces and then read the written file back as
 * one JSON object per line. Settings are shared by the process and are cleared around each log
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/LocalAdMediation.h"
#include "engine/platform/LocalAdOverlay.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/LocalServices.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/Services.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

const std::vector<AdUnit> kUnits = {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall,
                                    AdUnit::Banner};

// A game scene with one full-screen button under the usual canvas, so taps that leak past the ad are seen.
void BootScene(Engine& engine) {
    engine.RegisterScene(0, "Game", [](Scene& scene) {
        Node* canvas = scene.root().CreateChild("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        Node* b = canvas->CreateChild("gameButton");
        // Anchors at the parent's two opposite corners with no extra size stretch the button over
        // the whole canvas, so any point of the ad also lies above the button.
        b->anchorMin = {0, 0};
        b->anchorMax = {1, 1};
        b->sizeDelta = {0, 0};
        b->AddComponent<Image>();
        b->AddComponent<Button>();
    });
    engine.LoadScene(0);
}

// One ad callback as it arrived. The position in the list gives the order of the reports, which
// several tests check.
struct Seen {
    std::string what;
    AdKind kind;
    std::string placement;
    int64_t frame;
};

class LocalAdsTest : public ::testing::Test {
  protected:
    void SetUp() override { harness = std::make_unique<Harness>(BootScene); }
    void TearDown() override {
        // The service goes first: destroying it removes its open overlay, and that node lives in
        // the harness's engine. The callbacks also ask the harness for the frame number.
        ads.reset();
        harness.reset();
    }

    // Replaces the service, so a test can call it once per case. The callbacks belong to the
    // service object and have to be set again each time; the list of reports is left as it was.
    void Make(LocalAdMediation::Mode mode) {
        ads = std::make_unique<LocalAdMediation>(mode);
        auto rec = [this](const char* what) {
            // Keeps the bare pointer to the name, which is fine for the string literals passed
            // below but not for a temporary string.
            return [this, what](const AdEvent& e) {
                seen.push_back({what, e.kind, e.placement, harness->engine().frameCount()});
            };
        };
        ads->callbacks.onReward = rec("reward");
        ads->callbacks.onShown = rec("shown");
        ads->callbacks.onClosed = rec("closed");
        ads->callbacks.onFailed = rec("failed");
        ads->callbacks.onClicked = rec("clicked");
    }
    std::vector<std::string> Whats() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.what);
        return out;
    }

    std::unique_ptr<Harness> harness;
    std::unique_ptr<LocalAdMediation> ads;
    std::vector<Seen> seen;
};

TEST_F(LocalAdsTest, RewardedVideoLoadsShowsTheOverlayCountsDownThenRewardsAndReloads) {
    Make(LocalAdMediation::Mode::Fill);
    EXPECT_FALSE(ads->IsRewardedReady()) << "nothing is ready before Init";
    ads->Init("0a1b2c3d", kUnits);
    EXPECT_FALSE(ads->IsRewardedReady());
    // The extra 0.05 s carries the run past the load time, so the result does not hang on how the
    // last frame rounds.
    harness->RunSeconds(LocalAdMediation::kRewardedLoadSeconds + 0.05);
    ASSERT_TRUE(ads->IsRewardedReady());

    ads->ShowRewarded("FlyBox");
    EXPECT_TRUE(seen.empty()) << "no report inside the show call";
    ASSERT_TRUE(ads->IsShowing());
    EXPECT_FALSE(ads->IsRewardedReady()) << "one ad at a time";

    Node* overlay = harness->Find("LocalAdOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetComponent<Canvas>()->sortingOrder, LocalAdOverlay::kSortingOrder);
    EXPECT_EQ(harness->Text("LocalAdOverlay/shade/card/placement"), "") << "no words name the placement";
    // The countdown shows whole seconds: 3 on opening, and 2 after 1.2 s.
    EXPECT_EQ(harness->Text("LocalAdOverlay/shade/card/badge/countdown"), "3");
    harness->RunSeconds(1.2);
    EXPECT_EQ(harness->Text("LocalAdOverlay/shade/card/badge/countdown"), "2");
    EXPECT_TRUE(seen.empty());

    // With the 1.2 s already played, this brings the total to the show time plus 0.05 s, just
    // after the overlay closes by itself.
    harness->RunSeconds(LocalAdMediation::kShowSeconds - 1.2 + 0.05);
    EXPECT_EQ(harness->Find("LocalAdOverlay"), nullptr);
    EXPECT_FALSE(ads->IsShowing());
    // The reward comes before the close, so a game that resumes on the close already has it.
    ASSERT_EQ(Whats(), (std::vector<std::string>{"reward", "closed"}));
    EXPECT_EQ(seen[0].placement, "FlyBox");
    EXPECT_EQ(seen[0].kind, AdKind::Rewarded);

    // The next video loads a while after the show.
    EXPECT_FALSE(ads->IsRewardedReady());
    harness->RunSeconds(LocalAdMediation::kRewardedLoadSeconds + 0.05);
    EXPECT_TRUE(ads->IsRewardedReady());
}

TEST_F(LocalAdsTest, EachModeAnswersAsDocumented) {
    struct Case {
        LocalAdMediation::Mode mode;
        AdKind kind;
        std::vector<std::string> reports;
    };
    // NoReward still fills and plays the ad but reports nothing except the close, even for an
    // interstitial. NoFill has no ad ready, and the show call itself is answered with a failure.
    const std::vector<Case> cases = {
        {LocalAdMediation::Mode::Fill, AdKind::Rewarded, {"reward", "closed"}},
        {LocalAdMediation::Mode::Fill, AdKind::Interstitial, {"shown", "closed"}},
        {LocalAdMediation::Mode::NoReward, AdKind::Rewarded, {"closed"}},
        {LocalAdMediation::Mode::NoReward, AdKind::Interstitial, {"closed"}},
        {LocalAdMediation::Mode::NoFill, AdKind::Rewarded, {"failed"}},
        {LocalAdMediation::Mode::NoFill, AdKind::Interstitial, {"failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LocalAdMediation::ModeName(c.mode)) +
                     (c.kind == AdKind::Rewarded ? " rewarded" : " interstitial"));
        // Reports of the previous case would otherwise count towards this one, since the list
        // belongs to the fixture.
        seen.clear();
        Make(c.mode);
        ads->Init("", kUnits);
        // Rewarded videos start loading on Init, while an interstitial needs this request.
        if (c.kind == AdKind::Interstitial) ads->LoadInterstitial();
        // One wait serves both kinds, so it relies on an interstitial loading no slower than a
        // rewarded video.
        harness->RunSeconds(LocalAdMediation::kRewardedLoadSeconds + 0.05);
        const bool ready = c.kind == AdKind::Rewarded ? ads->IsRewardedReady() : ads->IsInterstitialReady();
        EXPECT_EQ(ready, c.mode != LocalAdMediation::Mode::NoFill);
        if (c.kind == AdKind::Rewarded)
            ads->ShowRewarded("Wheel");
        else
            ads->ShowInterstitial("Online");
        // Long enough for a full show to close; a failed show reports within the same run.
        harness->RunSeconds(LocalAdMediation::kShowSeconds + 0.1);
        EXPECT_EQ(Whats(), c.reports);
        EXPECT_FALSE(ads->IsShowing());
    }
}

TEST_F(LocalAdsTest, InterstitialsLoadOnlyWhenAskedAndAShowUsesOneUp) {
    Make(LocalAdMediation::Mode::Fill);
    ads->Init("", kUnits);
    // Far longer than a load takes, to show that time alone does not bring an interstitial.
    harness->RunSeconds(30);
    EXPECT_FALSE(ads->IsInterstitialReady()) << "never loaded unasked";
    ads->LoadInterstitial();
    EXPECT_FALSE(ads->IsInterstitialReady());
    harness->RunSeconds(LocalAdMediation::kInterstitialLoadSeconds + 0.05);
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial("");
    harness->RunSeconds(LocalAdMediation::kShowSeconds + 0.1);
    EXPECT_EQ(Whats(), (std::vector<std::string>{"shown", "closed"}));
    EXPECT_EQ(seen[0].placement, "");
    // Unlike a rewarded video, a used interstitial does not start loading again after its show.
    harness->RunSeconds(10);
    EXPECT_FALSE(ads->IsInterstitialReady()) << "used up until the next load";
}

TEST_F(LocalAdsTest, ShowsThatCannotPlayFailOnALaterFrame) {
    Make(LocalAdMediation::Mode::Fill);
    ads->Init("", kUnits);
    ads->ShowRewarded("FlyBox");  // still loading
    EXPECT_TRUE(seen.empty());
    // A single frame is enough to deliver the failure, and it still carries the placement given to
    // the refused call.
    harness->Step();
    ASSERT_EQ(Whats(), (std::vector<std::string>{"failed"}));
    EXPECT_EQ(seen[0].placement, "FlyBox");

    seen.clear();
    harness->RunSeconds(LocalAdMediation::kRewardedLoadSeconds + 0.05);
    ads->ShowRewarded("FlyBox");
    ads->LoadInterstitial();
    // The interstitial finishes loading while the video plays, so the refusal below comes from the
    // busy screen and not from a missing ad. This needs the interstitial load time to stay shorter
    // than the show time.
    harness->RunSeconds(LocalAdMediation::kInterstitialLoadSeconds + 0.05);
    ads->ShowInterstitial("Online");  // the video is still on screen
    harness->Step();
    ASSERT_EQ(Whats(), (std::vector<std::string>{"failed"}));
    EXPECT_EQ(seen[0].kind, AdKind::Interstitial);
    // The refused show must neither close nor replace the overlay that is already up; the
    // placement tells whose it is.
    ASSERT_NE(harness->Find("LocalAdOverlay"), nullptr);
    EXPECT_EQ(harness->Find("LocalAdOverlay")->GetComponent<LocalAdOverlay>()->placement(), "FlyBox")
        << "the video stays";
}

TEST_F(LocalAdsTest, TapsOnTheAdAreClicksAndNeverReachTheGameBelow) {
    Make(LocalAdMediation::Mode::Fill);
    Button* game = harness->Find("Canvas/gameButton")->GetComponent<Button>();
    int gameTaps = 0;
    game->onClick.AddListener([&gameTaps] { ++gameTaps; });
    // Proves first that the button takes taps when no ad is up. Otherwise the unchanged count
    // later on would prove nothing.
    harness->TapOrFail("Canvas/gameButton");
    ASSERT_EQ(gameTaps, 1);

    ads->Init("", kUnits);
    harness->RunSeconds(LocalAdMediation::kRewardedLoadSeconds + 0.05);
    ads->ShowRewarded("Offline");
    harness->Step();
    // Uses Tap, which returns a result, because this tap is expected to miss; TapOrFail would fail
    // the test.
    EXPECT_FALSE(harness->Tap("Canvas/gameButton").ok) << "the ad covers the game";
    // One tap lands on a text inside the card and one on the shade around it. Both count as
    // clicks, so the whole overlay takes input.
    harness->TapOrFail("LocalAdOverlay/shade/card/hint");
    harness->TapOrFail("LocalAdOverlay/shade");
    harness->Step();
    ASSERT_EQ(Whats(), (std::vector<std::string>{"clicked", "clicked"}));
    EXPECT_EQ(seen[0].kind, AdKind::Rewarded);
    EXPECT_EQ(seen[0].placement, "Offline");
    EXPECT_EQ(gameTaps, 1);

    harness->RunSeconds(LocalAdMediation::kShowSeconds);
    // Clicking neither ends the show nor costs the reward: both closing reports still follow the
    // clicks.
    EXPECT_EQ(Whats(), (std::vector<std::string>{"clicked", "clicked", "reward", "closed"}));
    harness->TapOrFail("Canvas/gameButton");
    EXPECT_EQ(gameTaps, 2);
}

TEST_F(LocalAdsTest, AServiceDestroyedMidShowTakesItsOverlayAndReportsNothing) {
    Make(LocalAdMediation::Mode::Fill);
    ads->Init("", kUnits);
    harness->RunSeconds(LocalAdMediation::kRewardedLoadSeconds + 0.05);
    ads->ShowRewarded("FlyBox");
    // The tap leaves a click report waiting for the next frame. The service is destroyed before
    // that frame, so the report has to be dropped with it.
    harness->TapOrFail("LocalAdOverlay/shade");
    ads.reset();
    // Checked without a step in between: the overlay is gone as soon as the service is.
    EXPECT_EQ(harness->Find("LocalAdOverlay"), nullptr);
    harness->RunSeconds(LocalAdMediation::kShowSeconds + 0.1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(LocalAdsTest, AnOverlayRemovedByOthersEndsItsShowAndTheNextVideoStillLoads) {
    Make(LocalAdMediation::Mode::Fill);
    ads->Init("", kUnits);
    harness->RunSeconds(LocalAdMediation::kRewardedLoadSeconds + 0.05);
    ads->ShowRewarded("FlyBox");
    // Takes the node away behind the service's back, as other code clearing the scene could do.
    Destroy(harness->Find("LocalAdOverlay"));
    // The service notices at once, without a frame in between, so a lost overlay cannot block
    // later shows.
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_FALSE(ads->IsRewardedReady());
    harness->RunSeconds(LocalAdMediation::kRewardedLoadSeconds + 0.05);
    EXPECT_TRUE(ads->IsRewardedReady());
    // A show cut off this way gives no reward and no close report, so code that waits for the
    // close gets no call here.
    EXPECT_TRUE(seen.empty());
}

TEST(LocalAdMediationKeys, TheAppKeyIsCheckedForItsFormButNeverLogged) {
    struct Case {
        std::string key;
        bool wellFormed;
    };
    // The accepted key has eight characters, digits and lowercase letters. The others differ by
    // capitals, by one character too few, or by one too many.
    const std::vector<Case> cases = {
        {"0a1b2c3d", true}, {"0A1B2C3D", false}, {"0a1b2c3", false}, {"0a1b2c3dz", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LocalAdMediation::IsWellFormedAppKey(c.key), c.wellFormed);
        LogCapture capture;
        // Runs with no harness or engine: creating and initialising the service needs neither.
        LocalAdMediation ads;
        ads.Init(c.key, kUnits);
        // A badly formed key is only warned about; the service starts all the same.
        EXPECT_TRUE(ads.initialised());
        EXPECT_EQ(capture.Count(LogLevel::Warning), !c.wellFormed && !c.key.empty() ? 1 : 0);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        // Searching for an empty string succeeds at position 0 of every message, so an empty key
        // has to be left out of this check.
        if (!c.key.empty()) {
            for (const LogEntry& e : capture.entries)
                EXPECT_EQ(e.message.find(c.key), std::string::npos) << e.message;
        }
    }
    EXPECT_EQ(LocalAdMediation::ParseMode("nofill"), LocalAdMediation::Mode::NoFill);
    EXPECT_EQ(LocalAdMediation::ParseMode("noreward"), LocalAdMediation::Mode::NoReward);
    EXPECT_EQ(LocalAdMediation::ParseMode("fill"), LocalAdMediation::Mode::Fill);
    // Mode names are matched by case, and an unknown one gives no mode instead of a default.
    EXPECT_FALSE(LocalAdMediation::ParseMode("Fill"));
}

class LocalLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets a directory named after itself, so tests running side by side do not
        // share a log. It is removed before the test too, in case an earlier run stopped halfway.
        dir = fs::path(IDLE_BINARY_DIR) / "test-tmp" /
              (std::string("local-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Settings::Clear();
    }
    void TearDown() override {
        Settings::Clear();
        fs::remove_all(dir);
    }
    // Parsing throws on a line that is not complete JSON, so reading the log also checks its form.
    // A missing file gives an empty list, which the size checks catch.
    std::vector<nlohmann::json> Lines(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<nlohmann::json> out;
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    // The whole file as one string, for searches that must not depend on which field a text sits
    // in.
    std::string Raw(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

TEST_F(LocalLogTest, AnalyticsAndAttributionWriteEveryCallAsOneLineAndNeverTheKeys) {
    const fs::path file = dir / "events.jsonl";
    const std::string devKey = "AbCdEfGhIjKlMnOpQrStUv";
    {
        // The services install themselves on construction and are gone from the registry after
        // this block, so the file is read once nothing writes to it any more. Its directory does
        // not exist yet: SetUp removed it, and the log creates it.
        LocalServices services({LocalAdMediation::Mode::Fill, file.string()});
        EXPECT_EQ(&Services::Analytics(), &services.analytics());
        EXPECT_EQ(&Services::Attribution(), &services.attribution());
        EXPECT_EQ(&Services::Ads(), &services.ads());
        IAnalytics& a = Services::Analytics();
        a.EnableAutoTrack();
        a.SetUserPropertyOnce("Channel", "TapTap");
        a.AddUserProperty("ads", 1);
        a.Track("WatchAds", {{"Pos", "FlyBox"}});
        a.Track("NoAd", nullptr);
        IAttribution& t = Services::Attribution();
        t.SetDevKey(devKey);
        t.SetCollection(Collection::Imei, false);
        t.SetAppId("com.idlegame.app");
        t.Init(devKey);
        t.Start();
        t.SendEvent("day_1_start", {{"up", "1"}});
        EXPECT_TRUE(services.attribution().hasDevKey());
        EXPECT_FALSE(services.attribution().collects(Collection::Imei));
        EXPECT_TRUE(services.analytics().autoTrack());
    }
    EXPECT_FALSE(Services::HasAds() || Services::HasAnalytics() || Services::HasAttribution());

    const auto lines = Lines(file);
    // Five analytics calls and six attribution calls, in one file and in the order they were made.
    ASSERT_EQ(lines.size(), 11u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"analytics", "EnableAutoTrack"}, {"analytics", "SetUserPropertyOnce"},
        {"analytics", "AddUserProperty"}, {"analytics", "Track"},
        {"analytics", "Track"},           {"attribution", "SetDevKey"},
        {"attribution", "SetCollection"}, {"attribution", "SetAppId"},
        {"attribution", "Init"},          {"attribution", "Start"},
        {"attribution", "SendEvent"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["service"], expected[i].first) << i;
        EXPECT_EQ(lines[i]["call"], expected[i].second) << i;
    }
    EXPECT_EQ(lines[1]["properties"]["value"], "TapTap");
    EXPECT_EQ(lines[2]["properties"]["value"], 1);
    EXPECT_EQ(lines[3]["properties"], (nlohmann::json{{"Pos", "FlyBox"}}));
    // Null properties are written as an empty object, so a reader of the log finds an object in
    // either case.
    EXPECT_EQ(lines[4]["properties"], nlohmann::json::object());
    // The log records that a key was set, not the key.
    EXPECT_EQ(lines[5]["name"], "set");
    EXPECT_EQ(lines[6]["properties"]["collect"], false);
    EXPECT_EQ(lines[10]["properties"], (nlohmann::json{{"up", "1"}}));
    EXPECT_EQ(Raw(file).find(devKey), std::string::npos);
}

TEST_F(LocalLogTest, TheLocalAndTheRecordingAnalyticsTreatMisusedCallsAlike) {
    // The game's own calls reach a played game's log exactly as the tests' recording sees them.
    auto play = [](IAnalytics& a) {
        // The first three calls are misused: an array and a number where an object belongs, and
        // text where a number belongs. The last two, a fraction and a null value, are accepted
        // without an error.
        a.Track("OpenPanel", nlohmann::json::array({1, 2}));
        a.Track("Count", 3);
        a.AddUserProperty("ads", "one");
        a.AddUserProperty("ads", 2.5);
        a.SetUserProperty("Gold", nullptr);
    };
    auto errors = [](const LogCapture& c) {
        std::vector<std::string> out;
        for (const LogEntry& e : c.entries)
            if (e.level == LogLevel::Error) out.push_back(e.message);
        return out;
    };
    RecordingAnalytics recording;
    std::vector<std::string> recordingErrors, localErrors;
    {
        // Each run has its own capture, so the two lists of errors cannot mix.
        LogCapture capture;
        play(recording);
        recordingErrors = errors(capture);
    }
    const fs::path file = dir / "events.jsonl";
    {
        LogCapture capture;
        // Declared before the analytics that holds a pointer to it, so it is destroyed after them.
        EventLog log(file.string());
        LocalAnalytics local(&log);
        play(local);
        localErrors = errors(capture);
    }
    const auto lines = Lines(file);
    // Misused calls are logged too: an error message does not drop the call, and the numbering of
    // the lines follows the calls.
    ASSERT_EQ(lines.size(), recording.calls.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], nlohmann::json::parse(recording.calls[i].ToJson().dump())) << "call " << i;
    EXPECT_EQ(lines[0]["properties"], nlohmann::json::object())
        << "an event without an object has no properties";
    EXPECT_EQ(lines[2]["properties"]["value"], "one") << "a wrong value is kept as given";
    EXPECT_EQ(localErrors, (std::vector<std::string>{
                               "analytics: Track(\"OpenPanel\") needs an object of properties, got [1,2]",
                               "analytics: Track(\"Count\") needs an object of properties, got 3",
                               "analytics: AddUserProperty(\"ads\") needs a number, got \"one\""}));
    EXPECT_EQ(recordingErrors, localErrors);
}

TEST_F(LocalLogTest, AMalformedDevKeyIsReportedWithoutItsValue) {
    // Both keys have 22 characters and differ only in the last, so the second is refused for its
    // dash and not for its length.
    EXPECT_TRUE(LocalAttribution::IsWellFormedDevKey("AbCdEfGhIjKlMnOpQrStUv"));
    EXPECT_FALSE(LocalAttribution::IsWellFormedDevKey("AbCdEfGhIjKlMnOpQrStU-"));
    EXPECT_FALSE(LocalAttribution::IsWellFormedDevKey("short"));
    LogCapture capture;
    LocalAttribution t;
    t.SetDevKey("not-a-key-secret");
    t.Init("not-a-key-secret");
    // The bad key is handed over twice, to SetDevKey and to Init, but warned about once.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    // Looks for a part of the key, so a message that quotes only its end is caught as well.
    for (const LogEntry& e : capture.entries) EXPECT_EQ(e.message.find("secret"), std::string::npos);
}

TEST_F(LocalLogTest, SettingsChooseTheModeAndTheLogBesideTheSaveFile) {
    const std::string save = (dir / "data" / "save.db").string();
    // With nothing set, ads fill and the log goes into the directory of the save file.
    LocalServicesOptions o = LocalServices::FromSettings(save);
    EXPECT_EQ(o.adsMode, LocalAdMediation::Mode::Fill);
    EXPECT_EQ(fs::path(o.eventsPath), dir / "data" / LocalServices::kEventsFileName);

    Settings::Set(LocalServices::kAdsModeKey, "noreward");
    Settings::Set(LocalServices::kEventsFileKey, (dir / "mine.jsonl").string());
    o = LocalServices::FromSettings(save);
    EXPECT_EQ(o.adsMode, LocalAdMediation::Mode::NoReward);
    EXPECT_EQ(fs::path(o.eventsPath), dir / "mine.jsonl");

    Settings::Set(LocalServices::kAdsModeKey, "sometimes");
    // An unknown mode stops the start-up with an exception instead of quietly falling back to the
    // default.
    EXPECT_THROW(LocalServices::FromSettings(save), std::invalid_argument);
}

}  // namespace
}  // namespace eng
