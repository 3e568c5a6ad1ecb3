/*
 * Plays the game on simulated time and follows an interstitial offer from its building, through
 * the wait, the entry, the tap and the ad's answer, to the reward popup and the panel's removal.
 * The fixture reads the wait, the gems and the number of ClosePanel listeners once the game is up.
 * The tests then move time, tap nodes by path and fire the ad service's events themselves, so
 * nothing answers a tap unless a test does or the timeout passes. Results are read from the saved
 * counters, the node tree and the listener count, which has to return to its first value when an
 * offer ends.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonFigure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ads/IntersPanel.h"
#include "framework/foundations/EventCenter.h"
#include "tests/framework/ads/AdsTestSupport.h"

namespace {

constexpr const char* kRoot = "Canvas/intersPanel(Clone)";
// The diamonds come in the reward popup, which the player closes.
constexpr const char* kReward = "Canvas/rewardPanel(Clone)";
// From the opening to a tappable button: the entry delay, the slide and the frame's pop.
constexpr double kEntrySeconds = 1.5;

class IntersPanelTest : public AdsGameTest {
  protected:
    // The base SetUp comes first because the game, its View and its Model are used right after it.
    void SetUp() override {
        AdsGameTest::SetUp();
        ASSERT_FALSE(View::instance->AnyPanelOpen()) << "these tests start on the bare main screen";
        waitSeconds = Model::instance->GlobalFloat("InterstitialAdSeconds");
        gems = Model::instance->GlobalInt("InterstitialAdGems");
        // Other parts of the game may listen too, so the tests compare with this count and not
        // with zero.
        closeListeners = EventCenter::ListenerCount(EventName::ClosePanel);
    }

    // Looked up again at each call, since the node goes when the offer ends: a null result means
    // that the panel no longer exists.
    eng::Node* Root() const { return game->Find(kRoot); }
    // The node exists all through the wait with a scale of 0, so finding it is not enough to call
    // it showing.
    bool Showing() const {
        eng::Node* r = Root();
        return r && View::instance->IsOpen(r) && r->localScale.x > 0;
    }
    bool Tappable() const {
        eng::Node* r = Root();
        return r && r->GetComponent<eng::Button>()->interactable;
    }
    // Waits out the offer's wait and its entry.
    void RunToTappable() {
        // The ASSERTs below leave only this helper when they fail; the calling test goes on with
        // its next line.
        game->RunSeconds(waitSeconds + kEntrySeconds);
        ASSERT_TRUE(Showing());
        ASSERT_TRUE(Tappable());
    }
    // The interstitial that the last tap asked for is shown, and the reward's second has passed.
    void WatchIt() {
        game->ads().FireShown(eng::AdKind::Interstitial);
        game->RunSeconds(1.1);
    }
    // The reward popup shows the diamonds; its button closes it.
    void TakeReward() {
        game->RunSeconds(0.3);
        EXPECT_EQ(game->Text(std::string(kReward) + "/reward_0/diamond/Text"), "+" + std::to_string(gems));
        // The path has to match the node's name letter for letter, unusual spelling included.
        game->TapOrFail(std::string(kReward) + "/confrim");
    }
    // The key must already be in the table, since the result of find is used directly. Call it
    // before IntersPanel::Build, which takes its count of offers then.
    void SetGlobal(const std::string& key, const std::string& value) {
        Model::instance->globalDic.find(key)->second.param1 = value;
    }

    float waitSeconds = 0;
    int gems = 0;
    size_t closeListeners = 0;
};

TEST_F(IntersPanelTest, ShowsItsGlobalNumberOfTimesThenIsGoneWithItsListener) {
    // The rest of the test walks through exactly two offers, so another value in the table should
    // stop it here.
    ASSERT_EQ(Model::instance->GlobalInt("InterstitialAdTimes"), 2);
    game->ads().interstitialReady = true;
    // The returned pointer is read only while Root() still finds the panel; after the last reward
    // only the node and the listeners are checked.
    IntersPanel* offer = IntersPanel::Build();
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->localScale.x, 0) << "hidden until its wait ends";
    EXPECT_EQ(EventCenter::ListenerCount(EventName::ClosePanel), closeListeners + 1);
    EXPECT_EQ(offer->adCount, 2);
    const int diamonds = game->SavedInt("diamond");

    // The two runs bracket the end of the wait: half a second before it nothing shows, and a tenth
    // of a second after it the panel is open.
    game->RunSeconds(waitSeconds - 0.5);
    EXPECT_FALSE(Showing());
    game->RunSeconds(0.6);
    ASSERT_TRUE(Showing());
    // An offer is used up when it opens, not when its ad is watched: 2 becomes 1 here, before any
    // tap.
    EXPECT_EQ(offer->adCount, 1);
    EXPECT_FALSE(Tappable()) << "the button waits for the entry";
    EXPECT_EQ(Root()->GetSiblingIndex(), Root()->parent()->childCount() - 1) << "drawn on top";
    const std::string line = game->Text(std::string(kRoot) + "/frame/des");
    std::vector<std::string> lines;
    // Any of the four texts may be picked, so the test accepts each of them.
    for (int id = 30001; id <= 30004; ++id) lines.push_back(Model::instance->GetLanguage(id));
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

    game->RunSeconds(kEntrySeconds);
    ASSERT_TRUE(Tappable());
    auto* figure = game->Find(std::string(kRoot) + "/role")->GetComponent<eng::SkeletonFigure>();
    EXPECT_EQ(figure->currentAnimationName(), "huxi");
    const std::string skeleton = figure->skeletonDataName();
    EXPECT_TRUE(skeleton == IntersPanel::skeletonNames[0] || skeleton == IntersPanel::skeletonNames[1] ||
                skeleton == IntersPanel::skeletonNames[2])
        << skeleton;
    EXPECT_EQ(game->Find(std::string(kRoot) + "/frame")->localScale, (eng::Vec3{1, 1, 1}));

    game->TapOrFail(kRoot);
    // The button goes off with the tap itself, so a second tap cannot ask for another ad while
    // this one is pending.
    EXPECT_FALSE(Tappable());
    EXPECT_EQ(game->ads().lastPlacement(eng::AdKind::Interstitial), "Online");
    WatchIt();
    EXPECT_EQ(game->SavedInt("inters"), 1);
    EXPECT_EQ(game->analytics().Last("Track", "WatchInters")->properties,
              (nlohmann::json{{"Pos", "Online"}}));
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + gems);
    EXPECT_FALSE(Showing());
    ASSERT_NE(Root(), nullptr) << "one offer left";
    TakeReward();

    // Its own close does not reopen it: the next showing comes only after a whole new wait.
    game->RunSeconds(waitSeconds - 1.5);
    EXPECT_FALSE(Showing());
    // This waits longer than the offer needs, which does no harm: once open, it stays until it is
    // tapped.
    RunToTappable();
    EXPECT_EQ(offer->adCount, 0);
    game->TapOrFail(kRoot);
    WatchIt();
    TakeReward();
    // With adCount at 0 the panel is not kept for another wait, so both its node and its listener
    // are gone.
    EXPECT_EQ(Root(), nullptr);
    EXPECT_EQ(EventCenter::ListenerCount(EventName::ClosePanel), closeListeners);
    EXPECT_EQ(game->SavedInt("inters"), 2);
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + 2 * gems);
    EXPECT_FALSE(View::instance->AnyPanelOpen());
    game->RunSeconds(waitSeconds + 5);  // nothing of it is left to run
}

TEST_F(IntersPanelTest, ARewardPaysOnlyAfterTheCharacterHasLeftTheWayItCame) {
    game->ads().interstitialReady = true;
    IntersPanel::Build();
    // 0.15 is the entry's delay and 0.05 a moment into the slide, when the anchor and scale of the
    // chosen entry are already set.
    game->RunSeconds(waitSeconds + 0.15 + 0.05);  // the entry has begun
    eng::Node* role = game->Find(std::string(kRoot) + "/role");
    const eng::Vec2 anchor = role->anchorMin;
    const eng::Vec3 scale = role->localScale;
    game->RunSeconds(kEntrySeconds);
    const eng::Vec2 in = role->anchoredPosition;
    // The factors below include the figure's 1.25 scale: 1.25 * h is its full scaled height and
    // 0.625 * w half its scaled width. With a width of 400, the entry from the left runs from x =
    // -250 to x = 250.
    const float w = role->RectSize().x, h = role->RectSize().y;
    // One of the three entries: where it starts, and where it ends.
    eng::Vec2 start;
    // The anchor tells which entry was taken: x of 0.5 is the vertical slide, 0 the one from the
    // left and 1 the one from the right, where a negative x scale mirrors the figure.
    if (anchor == eng::Vec2{0.5f, 0}) {
        start = {0, -1.25f * h};
        EXPECT_EQ(in, (eng::Vec2{0, 0}));
        EXPECT_EQ(scale, (eng::Vec3{1.25f, 1.25f, 1}));
    } else if (anchor == eng::Vec2{0, 0}) {
        start = {-0.625f * w, 0};
        EXPECT_NEAR(in.x, 0.625f * w, 1e-3);
        EXPECT_EQ(scale, (eng::Vec3{1.25f, 1.25f, 1}));
    } else {
        start = {0.625f * w, 0};
        EXPECT_EQ(anchor, (eng::Vec2{1, 0}));
        EXPECT_NEAR(in.x, -0.625f * w, 1e-3);
        EXPECT_EQ(scale, (eng::Vec3{-1.25f, 1.25f, 1}));
    }

    const int diamonds = game->SavedInt("diamond");
    game->TapOrFail(kRoot);
    game->ads().FireShown(eng::AdKind::Interstitial);
    game->Step();
    EXPECT_EQ(game->SavedInt("inters"), 1) << "counted at once";
    // At 0.8 seconds the exit is complete but the reward's second is not over, so nothing is paid
    // yet; the next 0.3 seconds cross it.
    game->RunSeconds(0.5 + 0.3);
    EXPECT_EQ(game->Find(std::string(kRoot) + "/frame")->localScale.x, 0);
    EXPECT_NEAR(role->anchoredPosition.x, start.x, 1e-3);
    EXPECT_NEAR(role->anchoredPosition.y, start.y, 1e-3);
    EXPECT_EQ(game->SavedInt("diamond"), diamonds);
    game->RunSeconds(0.3);
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + gems);
}

TEST_F(IntersPanelTest, AnOfferDueWhileAnotherPanelIsOpenWaitsForItToClose) {
    game->ads().interstitialReady = true;
    IntersPanel* offer = IntersPanel::Build();
    eng::Node* other = View::instance->transform->CreateChild("otherPanel");
    other->AddComponent<eng::Image>();
    game->RunSeconds(1);
    // Opened while the offer is still waiting, so that the wait runs out with this panel in the
    // way.
    View::instance->OpenPanel(other, PanelAnim::OpenType::Type_0);
    game->RunSeconds(waitSeconds + 2);
    // The flag remembers that the offer is due; it is cleared when the offer opens.
    EXPECT_TRUE(offer->canOpen);
    EXPECT_FALSE(Showing());
    View::instance->ClosePanel(other, PanelAnim::CloseType::Type_1);
    EXPECT_FALSE(Showing()) << "it opens at the next tween update, not inside the close";
    game->Step();
    EXPECT_TRUE(Showing());
    EXPECT_FALSE(offer->canOpen);
}

TEST_F(IntersPanelTest, TheFirstRequestOfARunFindsNoInterstitialAndTheOfferGoes) {
    ASSERT_FALSE(game->ads().interstitialReady);
    IntersPanel::Build();
    const int diamonds = game->SavedInt("diamond");
    // The offer opens even with no ad ready; readiness counts only at the tap.
    RunToTappable();
    game->TapOrFail(kRoot);
    EXPECT_EQ(game->ads().Count("LoadInterstitial"), 1) << "the miss starts a load";
    EXPECT_EQ(game->ads().Count("ShowInterstitial"), 0);
    // The miss ends the whole offer at once, though only its first showing was used.
    EXPECT_EQ(Root(), nullptr);
    EXPECT_FALSE(View::instance->AnyPanelOpen());
    EXPECT_EQ(EventCenter::ListenerCount(EventName::ClosePanel), closeListeners);
    EXPECT_EQ(game->SavedInt("inters"), 0);
    EXPECT_EQ(game->SavedInt("diamond"), diamonds);
}

TEST_F(IntersPanelTest, AnInterstitialThatIsNotShownNeverStrandsTheOffer) {
    struct Case {
        const char* what;
        std::function<void(GameHarness&)> answer;
    };
    // Each answer leaves the request without a "shown" event; the last one sends no event and just
    // runs past the panel's own timeout.
    const std::vector<Case> cases = {
        {"closed early", [](GameHarness& g) { g.ads().FireClosed(eng::AdKind::Interstitial); }},
        {"failed",
         [](GameHarness& g) { g.ads().Fire(eng::AdEventType::Failed, eng::AdKind::Interstitial, "x"); }},
        {"no answer at all", [](GameHarness& g) { g.RunSeconds(IntersPanel::kAdTimeoutSeconds + 0.5); }},
    };
    // All cases run in the same game, so each has to leave no panel and no listener behind for the
    // next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a ready ad the tap would be a miss, and the panel would go for that reason
        // before the answer was tried.
        game->ads().interstitialReady = true;
        IntersPanel::Build();
        const int diamonds = game->SavedInt("diamond");
        RunToTappable();
        game->TapOrFail(kRoot);
        c.answer(*game);
        game->Step();
        EXPECT_EQ(Root(), nullptr);
        EXPECT_FALSE(View::instance->AnyPanelOpen());
        EXPECT_EQ(EventCenter::ListenerCount(EventName::ClosePanel), closeListeners);
        // A "shown" that comes late pays nothing.
        game->ads().FireShown(eng::AdKind::Interstitial);
        // Longer than the reward's one-second delay, so a payment started by the late event would
        // show in the counters.
        game->RunSeconds(1.2);
        EXPECT_EQ(game->SavedInt("inters"), 0);
        EXPECT_EQ(game->SavedInt("diamond"), diamonds);
    }
}

TEST_F(IntersPanelTest, ANonPositiveCountStillOffersOnce) {
    for (const char* times : {"0", "-3"}) {
        SCOPED_TRACE(times);
        SetGlobal("InterstitialAdTimes", times);
        game->ads().interstitialReady = true;
        // Read again in each round, because the second count is tried in the same game and adds to
        // the first one's total.
        const int inters = game->SavedInt("inters");
        IntersPanel::Build();
        RunToTappable();
        game->TapOrFail(kRoot);
        WatchIt();
        TakeReward();
        EXPECT_EQ(game->SavedInt("inters"), inters + 1);
        EXPECT_EQ(Root(), nullptr);
    }
}

TEST_F(IntersPanelTest, TheRewardPopupHoldsTheNextOfferBackUntilItIsClosed) {
    game->ads().interstitialReady = true;
    IntersPanel::Build();
    RunToTappable();
    const int diamonds = game->SavedInt("diamond");
    game->TapOrFail(kRoot);
    WatchIt();
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + gems) << "paid as the popup opens";
    // Long enough for the second offer's whole wait to pass while the popup is still open.
    game->RunSeconds(waitSeconds + 5);
    EXPECT_FALSE(Showing()) << "the second offer is due but the popup is open";
    game->TapOrFail(std::string(kReward) + "/confrim");
    game->RunSeconds(0.2);
    EXPECT_TRUE(Showing());
    // Closing the popup adds nothing: the gems were already paid when it opened.
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + gems);
}

TEST_F(IntersPanelTest, TheOfferHasNoWayOutButItsTap) {
    game->ads().interstitialReady = true;
    IntersPanel::Build();
    RunToTappable();
    const eng::TapResult corner = game->harness().TapXY(20, 20);
    EXPECT_EQ(corner.handler.get(), Root()) << "the offer covers the screen: a tap anywhere is its tap";
    EXPECT_TRUE(Showing());
    // The tap in the corner reached the ad service as a request, and the panel stays up because no
    // answer has come yet.
    EXPECT_EQ(game->ads().Count("ShowInterstitial"), 1);
}

}  // namespace
