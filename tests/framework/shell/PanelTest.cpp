// Opening and closing panels: the open-panel list, the dim mask, the animations, the reports, prompt banners.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Screen.h"
#include "framework/foundations/EventCenter.h"
#include "framework/shell/PromptBanner.h"
#include "tests/framework/shell/ShellFixture.h"

namespace {

using OpenType = PanelAnim::OpenType;
using CloseType = PanelAnim::CloseType;

// The mask sits directly behind `panel` under the same parent, shown.
void ExpectMaskBehind(const eng::Node* panel) {
    const eng::Node* mask = View::instance->mask.get();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->parent(), panel->parent());
    EXPECT_EQ(mask->GetSiblingIndex() + 1, panel->GetSiblingIndex());
    EXPECT_EQ(mask->localScale, (eng::Vec3{1, 1, 1}));
}

// Gives the open panels as plain pointers in list order, so that one comparison checks both which
// panels are open and their order.
std::vector<eng::Node*> OpenList() {
    std::vector<eng::Node*> out;
    for (const auto& r : View::instance->openPanelList) out.push_back(r.get());
    return out;
}

}  // namespace

// With nothing open the mask is parked: scaled to zero and outside the canvas, so it can neither
// be seen nor catch taps.
TEST_F(ShellTest, MaskIsHiddenAndOutsideTheCanvasBeforeAnyPanelOpens) {
    const eng::Node* mask = View::instance->mask.get();
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->IsChildOf(Canvas()));
    EXPECT_EQ(mask->localScale, (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(mask->sizeDelta, (eng::Vec2{1080, 1920}));
    EXPECT_FALSE(View::instance->AnyPanelOpen());
}

TEST_F(ShellTest, OpenAOpenBCloseALeavesBWithTheMaskBehindIt) {
    eng::Node* a = MakePanel("panelA");
    eng::Node* b = MakePanel("panelB");
    View& v = *View::instance;

    v.OpenPanel(a, OpenType::Type_1);
    EXPECT_EQ(OpenList(), (std::vector<eng::Node*>{a}));
    ExpectMaskBehind(a);

    v.OpenPanel(b, OpenType::Type_1);
    EXPECT_EQ(OpenList(), (std::vector<eng::Node*>{a, b}));
    ExpectMaskBehind(b);
    // Lets both opening animations end, so that panel B is at full scale when it is checked below.
    game.RunSeconds(0.5);

    // Closes the older of the two. The mask has to stay behind B, the newest panel still open.
    v.ClosePanel(a, CloseType::Type_1);
    EXPECT_EQ(OpenList(), (std::vector<eng::Node*>{b}));
    ExpectMaskBehind(b);
    EXPECT_EQ(a->localScale, (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(b->localScale, (eng::Vec3{1, 1, 1}));

    v.ClosePanel(b, CloseType::Type_1);
    EXPECT_TRUE(OpenList().empty());
    EXPECT_EQ(v.mask->localScale, (eng::Vec3{0, 0, 0}));
    // The last close puts the mask back to where it was before any panel opened.
    EXPECT_FALSE(v.mask->IsChildOf(Canvas()));
}

TEST_F(ShellTest, ReopeningAnOpenPanelKeepsItsPlaceInTheList) {
    eng::Node* a = MakePanel("panelA");
    eng::Node* b = MakePanel("panelB");
    View& v = *View::instance;
    v.OpenPanel(a, OpenType::Type_0);
    v.OpenPanel(b, OpenType::Type_0);
    // The second opening of A must not add a second entry, which a single close would leave
    // behind, nor move A behind B in the list.
    v.OpenPanel(a, OpenType::Type_0);
    EXPECT_EQ(OpenList(), (std::vector<eng::Node*>{a, b}));
    // It plays its animation again.
    EXPECT_EQ(a->localScale, (eng::Vec3{0.7f, 0.7f, 0}));
    // Closing the newest re-seats the mask behind the one before it.
    v.ClosePanel(b, CloseType::Type_0);
    ExpectMaskBehind(a);
}

TEST_F(ShellTest, MaskBlocksTapsBehindAnOpenPanelUntilItCloses) {
    int clicks = 0;
    MakeButton("behind", &clicks);
    eng::Node* panel = MakePanel("panelA");
    panel->anchoredPosition = {0, 600};  // the button is outside the panel, under the mask
    game.Step();
    game.TapOrFail("Canvas/behind");
    EXPECT_EQ(clicks, 1);

    View::instance->OpenPanel(panel, OpenType::Type_0);
    game.RunSeconds(0.3);
    eng::TapResult r = game.Tap("Canvas/behind");
    // The tap fails because something else was hit. The next check names the mask as what caught
    // it.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.hit.get(), View::instance->mask.get());
    EXPECT_EQ(clicks, 1);

    View::instance->ClosePanel(panel, CloseType::Type_0);
    game.Step();
    game.TapOrFail("Canvas/behind");
    EXPECT_EQ(clicks, 2);
}

// Closing B, which was never opened, must leave A in the list with the mask behind it, and
// listeners still get their event. Anything that counts close events therefore counts this one
// too.
TEST_F(ShellTest, ClosingAPanelThatIsNotOpenStillReseatsAndBroadcasts) {
    eng::Node* a = MakePanel("panelA");
    eng::Node* b = MakePanel("panelB");
    int closes = 0;
    // Only the address matters: it is the key under which the listener is added and later removed.
    const int owner = 0;
    EventCenter::AddListener<>(EventName::ClosePanel, &owner, [&closes] { ++closes; });
    View::instance->OpenPanel(a, OpenType::Type_0);
    View::instance->ClosePanel(b, CloseType::Type_0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(OpenList(), (std::vector<eng::Node*>{a}));
    ExpectMaskBehind(a);
    View::instance->ClosePanel(a, CloseType::Type_0);
    EXPECT_EQ(closes, 2);
    // The listener holds a reference to a local of this test, while EventCenter is shared, so it
    // has to go before the test returns.
    EventCenter::RemoveAllOf(&owner);
}

TEST_F(ShellTest, OpeningReportsTheTemplateNameToAnalytics) {
    eng::Node* p = MakePanel("lotteryPanel");
    // Leaves out whatever start-up reported, so the counts below belong to this test.
    game.analytics().Clear();
    View::instance->OpenPanel(p, OpenType::Type_1);
    ASSERT_EQ(game.analytics().Count("Track", "OpenPanel"), 1);
    // The whole property object is compared, so an extra property fails as well as a wrong name.
    EXPECT_EQ(game.analytics().Last("Track", "OpenPanel")->properties,
              (nlohmann::json{{"name", "lotteryPanel"}}));
    // A second opening is reported again.
    View::instance->OpenPanel(p, OpenType::Type_1);
    EXPECT_EQ(game.analytics().Count("Track", "OpenPanel"), 2);
}

TEST_F(ShellTest, OpenAnimationsEndWhereThePanelBelongs) {
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    // One opening animation and the state it starts from. Types 2 and 3 slide in from half a
    // screen away: on a screen 1080 wide, type 2 starts at x = -540. All types must end centred at
    // full scale.
    struct Case {
        OpenType type;
        const char* name;
        eng::Vec3 firstScale;  // right after the call
        float firstX, firstY;  // local position right after the call
    };
    const Case cases[] = {
        {OpenType::Type_99, "Type_99", {1, 1, 1}, 0, 0},
        {OpenType::Type_0, "Type_0", {0.7f, 0.7f, 0}, 0, 0},
        {OpenType::Type_1, "Type_1", {0.7f, 0.7f, 0}, 0, 0},
        {OpenType::Type_2, "Type_2", {1, 1, 1}, -w / 2, 0},
        {OpenType::Type_3, "Type_3", {1, 1, 1}, 0, h / 2},
        {OpenType::Type_4, "Type_4", {1, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* p = MakePanel(std::string("open") + c.name);
        View::instance->OpenPanel(p, c.type);
        EXPECT_EQ(p->localScale, c.firstScale);
        EXPECT_NEAR(p->localPosition().x, c.firstX, 0.01f);
        EXPECT_NEAR(p->localPosition().y, c.firstY, 0.01f);
        // Longer than any of the animations, so what follows is the resting state.
        game.RunSeconds(0.5);
        EXPECT_EQ(p->localScale, (eng::Vec3{1, 1, 1}));
        EXPECT_NEAR(p->localPosition().x, 0, 0.01f);
        EXPECT_NEAR(p->localPosition().y, 0, 0.01f);
        // Closes the panel so that the next case starts with nothing open.
        View::instance->ClosePanel(p, CloseType::Type_0);
    }
}

TEST_F(ShellTest, TypeOneOvershootsAndTypeFourHopsBeforeSettling) {
    eng::Node* a = MakePanel("overshoot");
    eng::Node* b = MakePanel("hop");
    View::instance->OpenPanel(a, OpenType::Type_1);
    View::instance->OpenPanel(b, OpenType::Type_4);
    // A moment in the middle of both animations: type 1 has grown past full size and type 4 has
    // lifted the panel. The end state alone would not show either.
    game.RunSeconds(0.17);
    EXPECT_GT(a->localScale.x, 1.0f);
    EXPECT_GT(b->anchoredPosition.y, 15.0f);
    game.RunSeconds(0.3);
    EXPECT_EQ(a->localScale, (eng::Vec3{1, 1, 1}));
    EXPECT_NEAR(b->anchoredPosition.y, 0, 0.01f);
}

TEST_F(ShellTest, CloseAnimationsLeaveThePanelHiddenWhereTheyEnd) {
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    struct Case {
        CloseType type;
        const char* name;
        // Types 0 and 1 hide the panel within the call. The others slide a full screen away first
        // and hide it only at the end.
        bool hiddenAtOnce;
        float endX, endY;
    };
    const Case cases[] = {
        {CloseType::Type_0, "Type_0", true, 0, 0},   {CloseType::Type_1, "Type_1", true, 0, 0},
        {CloseType::Type_2, "Type_2", false, -w, 0}, {CloseType::Type_3, "Type_3", false, 0, h},
        {CloseType::Type_4, "Type_4", false, 0, -h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* p = MakePanel(std::string("close") + c.name);
        // Type 99 puts the panel at full scale in the centre at once, so only the closing
        // animation moves it afterwards.
        View::instance->OpenPanel(p, OpenType::Type_99);
        View::instance->ClosePanel(p, c.type);
        // Compares two truth values, so it fails both when a slide hides the panel too early and
        // when types 0 and 1 hide it too late.
        EXPECT_EQ(p->localScale == (eng::Vec3{0, 0, 0}), c.hiddenAtOnce);
        game.RunSeconds(0.3);
        EXPECT_EQ(p->localScale, (eng::Vec3{0, 0, 0}));
        EXPECT_NEAR(p->localPosition().x, c.endX, 0.01f);
        EXPECT_NEAR(p->localPosition().y, c.endY, 0.01f);
        // An open type that moves it brings it back.
        View::instance->OpenPanel(p, OpenType::Type_99);
        EXPECT_NEAR(p->localPosition().x, 0, 0.01f);
        EXPECT_NEAR(p->localPosition().y, 0, 0.01f);
        View::instance->ClosePanel(p, CloseType::Type_0);
    }
}

TEST_F(ShellTest, OpeningDuringACloseRewindsTheClose) {
    eng::Node* p = MakePanel("quick");
    View::instance->OpenPanel(p, OpenType::Type_99);
    View::instance->ClosePanel(p, CloseType::Type_2);
    // Short enough that the slide is still under way when the panel opens again.
    game.RunSeconds(0.05);
    View::instance->OpenPanel(p, OpenType::Type_0);
    game.RunSeconds(0.5);
    // The slide's pending "scale 0" never comes.
    EXPECT_EQ(p->localScale, (eng::Vec3{1, 1, 1}));
    // The sideways shift of the broken-off slide is undone too, although type 0 itself only
    // scales.
    EXPECT_NEAR(p->localPosition().x, 0, 0.01f);
}

TEST_F(ShellTest, NoPanelIsRefusedWithAnError) {
    // Both errors are announced before the calls that log them.
    game.ExpectErrors("View::OpenPanel: no panel given");
    game.ExpectErrors("View::ClosePanel: no panel given");
    View::instance->OpenPanel(nullptr, OpenType::Type_1);
    View::instance->ClosePanel(nullptr, CloseType::Type_1);
    EXPECT_FALSE(View::instance->AnyPanelOpen());
}

TEST_F(ShellTest, PromptBannersAreBuiltOnDemandAndPooled) {
    View& v = *View::instance;
    // Counts every banner node on the canvas, rising or idle, since idle ones stay there. The list
    // in the View holds only the idle ones, so the two numbers together show how many are in use.
    auto bannerNodes = [&] {
        int n = 0;
        for (int i = 0; i < Canvas()->childCount(); ++i)
            if (Canvas()->child(i)->name == "promptBanner(Clone)") ++n;
        return n;
    };
    // Two in the same frame with an empty pool: two banners.
    v.ShowPromptBanner("第一条", 0);
    v.ShowPromptBanner("第二条", 0);
    EXPECT_EQ(bannerNodes(), 0);  // nothing before the delay's tween update
    game.Step();
    EXPECT_EQ(bannerNodes(), 2);
    EXPECT_TRUE(v.promptBannerList.empty());
    eng::Node* last = Canvas()->child(Canvas()->childCount() - 1);
    EXPECT_EQ(last->name, "promptBanner(Clone)");
    // The index picks among nodes of the same name and counts from 0, so [1] is the second banner.
    EXPECT_EQ(game.Text("Canvas/promptBanner(Clone)[1]/des"), "第二条");

    // The rise: about 300 up after 2 s, still opaque; gone and back in place after 2.3 s.
    game.RunSeconds(1.95);
    EXPECT_NEAR(last->localPosition().y, PromptBanner::kRise, 5);
    EXPECT_NEAR(last->GetComponent<eng::CanvasGroup>()->alpha, 1, 0.01f);
    game.RunSeconds(0.5);
    ASSERT_EQ(v.promptBannerList.size(), 2u);
    EXPECT_NEAR(last->localPosition().y, 0, 0.01f);
    EXPECT_NEAR(last->GetComponent<eng::CanvasGroup>()->alpha, 0, 0.01f);

    // A later one waits for its delay, then reuses the first idle banner and comes to the front.
    PromptBanner* firstIdle = v.promptBannerList.front();
    // The first check comes at 0.1 s, before the delay of 0.2 s is over, and finds both banners
    // idle. The second comes at 0.25 s, when one has been taken.
    v.ShowPromptBanner("第三条", 0.2f);
    game.RunSeconds(0.1);
    EXPECT_EQ(v.promptBannerList.size(), 2u);
    game.RunSeconds(0.15);
    // Still two nodes: the third text used an idle banner and built no new one.
    EXPECT_EQ(bannerNodes(), 2);
    ASSERT_EQ(v.promptBannerList.size(), 1u);
    EXPECT_NE(v.promptBannerList.front(), firstIdle);
    EXPECT_EQ(firstIdle->des->text, "第三条");
    // The last child is drawn on top, so a reused banner has to move there or it would show behind
    // newer nodes.
    EXPECT_EQ(firstIdle->root->GetSiblingIndex(), Canvas()->childCount() - 1);
}

TEST_F(ShellTest, BannersAndDelaysInFlightDieQuietlyWithTheGame) {
    View::instance->ShowPromptBanner("正在显示", 0);
    // Half a second later, at the restart, this one still has about half its delay to go.
    View::instance->ShowPromptBanner("还在等待", 1.0f);
    game.Step();
    game.RunSeconds(0.5);
    game.Restart();  // the old canvas and View go while a banner rises and another waits
    ASSERT_TRUE(game.RunToGameScene());
    // Longer than the delay that was left, so a call that outlived the old View would have
    // happened by now.
    game.RunSeconds(3);
    int banners = 0;
    for (int i = 0; i < Canvas()->childCount(); ++i)
        if (Canvas()->child(i)->name == "promptBanner(Clone)") ++banners;
    // Neither the old banners nor the waiting one may turn up on the new canvas.
    EXPECT_EQ(banners, 0);
    EXPECT_TRUE(View::instance->promptBannerList.empty());
}

TEST_F(ShellTest, EveryPressPlaysTheTouchRippleWhereItLanded) {
    View& v = *View::instance;
    ASSERT_TRUE(v.clickPtc);
    ASSERT_TRUE(v.click);
    // Parked off-screen until the first press.
    EXPECT_GT(v.clickPtc->position().x, 100.f);
    game.harness().TapXY(270, 480);
    // The press is given in screen pixels and the effect is placed in world space, so the expected
    // point goes through the main camera.
    const eng::Vec3 at = eng::Camera::main()->ScreenToWorldPoint({270, 480, 0});
    EXPECT_NEAR(v.clickPtc->position().x, at.x, 1e-3f);
    EXPECT_NEAR(v.clickPtc->position().y, at.y, 1e-3f);
    EXPECT_NEAR(v.click->node()->position().x, at.x, 1e-3f);
    EXPECT_TRUE(v.click->isPlaying());
    eng::Node* ring1 = v.clickEff_1->node();
    eng::Node* ring2 = v.clickEff_2->node();
    // Both rings start small and grow while they fade: the first ends at scale 1, the second at
    // 0.7, and both end fully transparent.
    EXPECT_LT(ring1->localScale.x, 0.7f);
    EXPECT_LT(ring2->localScale.x, 0.2f);
    game.RunSeconds(0.8);
    EXPECT_NEAR(ring1->localScale.x, 1, 1e-3f);
    EXPECT_NEAR(ring2->localScale.x, 0.7f, 1e-3f);
    EXPECT_NEAR(v.clickEff_1->color.a, 0, 1e-3f);
    EXPECT_NEAR(v.clickEff_2->color.a, 0, 1e-3f);
    // A second press restarts it from the start.
    game.harness().TapXY(800, 1500);
    // The rings had stopped at their end values, so a small scale and a nearly full alpha show
    // that the second press set them back.
    EXPECT_LT(ring1->localScale.x, 0.7f);
    EXPECT_GT(v.clickEff_2->color.a, 0.9f);
}
