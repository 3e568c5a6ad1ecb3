// The tutorial overlay on a running game: where the hole and its frames go, how the hole eases and when the
// mask is written, and which taps get through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/probe/TapProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"
#include "tutorial/Guide.h"
#include "tutorial/GuideConfig.h"

namespace {

constexpr const char* kOverlay = "Canvas/guide(Clone)";
constexpr float kHalfCanvasW = 540, kHalfCanvasH = 960;

// The hole centre is worked out through world space: equal up to float rounding.
void ExpectAt(eng::Vec2 actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 0.01f);
    EXPECT_NEAR(actual.y, y, 0.01f);
}
eng::Vec2 Centre(eng::Material& m) {
    const eng::Vec4 c = m.GetVector("_Center");
    EXPECT_EQ(c.z, 0);
    EXPECT_EQ(c.w, 0);
    return {c.x, c.y};
}

float Dist(float ax, float ay, float bx, float by) {
    return std::hypot(ax - bx, ay - by);
}

class GuideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.RunToGameScene());
        canvas = game.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
    }

    // The overlay built as the game builds it, last under the View root. Its own button (the step
    // machine's) is switched off so that only the spotlight's pass-through answers taps here.
    Guide& BuildOverlay() {
        eng::Node* root = eng::Templates::Instantiate(Guide::kTemplate, View::instance->transform.get());
        game.Step();  // its start-up step
        if (auto* b = root->GetComponent<eng::Button>()) b->SetEnabled(false);
        overlay = root;
        Guide* g = root->GetComponent<Guide>();
        EXPECT_NE(g, nullptr);
        return *g;
    }

    // A button of the test's own under the canvas, centred at canvas-local (x, y); its clicks go to `log`.
    eng::Image& MakeButton(const std::string& name, float x, float y, float w, float h) {
        eng::Node* n = canvas->CreateChild(name);
        n->anchoredPosition = {x, y};
        n->sizeDelta = {w, h};
        eng::Image* img = n->AddComponent<eng::Image>();
        n->AddComponent<eng::Button>()->onClick.AddListener([this, name] { log.push_back(name); });
        return *img;
    }

    eng::Material& Mask() { return overlay->GetComponent<Guide>()->Material(); }
    float MaskFloat(const char* key) { return Mask().GetFloat(key, -1); }

    GameHarness game;
    eng::Node* canvas = nullptr;
    eng::Node* overlay = nullptr;
    std::vector<std::string> log;
};

TEST(GuideSpring, StepsAsACriticallyDampedSpringAndStopsOnTheGoal) {
    struct Case {
        float value, goal, velocity, dt;
        float next, nextVelocity;
    };
    // Worked out by hand in 32-bit floats (smoothing time 0.2 s).
    const Case cases[] = {
        {1461.2f, 91.79f, 0, 1.0f / 60, 1444.47937f, -1932.41345f},  // a wide hole starts to close
        {100, 0, 0, 1.0f / 60, 98.7789917f, -141.112854f},
        {0, 100, 0, 1.0f / 60, 1.2210083f, 141.112854f},  // opening mirrors closing
        {50, 100, 200, 1.0f / 60, 53.4327621f, 211.669266f},
        {10, 20, -30, 0.05f, 9.9962101f, 21.2201595f},   // moving away at first, turned round
        {1000, 80, 0, 0.1f, 757.716431f, -3388.58203f},  // a long frame
        {95, 100, 600, 1.0f / 60, 100, 0},               // would pass the goal: stops on it
        {80, 80, 0, 1.0f / 60, 80, 0},                   // at rest
        {100, 0, 0, 0, 100, 0},                          // no time passed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " -> " + std::to_string(c.goal) + " v " +
                     std::to_string(c.velocity) + " dt " + std::to_string(c.dt));
        float v = c.velocity;
        EXPECT_FLOAT_EQ(Guide::SmoothDamp(c.value, c.goal, v, 0.2f, c.dt), c.next);
        EXPECT_FLOAT_EQ(v, c.nextVelocity);
    }
}

TEST_F(GuideTest, ACircleOpensFromTheFarthestCornerThenClosesOntoItsButtonWithinASecond) {
    Guide& guide = BuildOverlay();
    eng::Image& btn = MakeButton("btn", 200, -300, 160, 90);
    guide.FocusOn(&btn, Guide::Shape::Circle, [] {});

    const float radius = std::hypot(160.0f, 90.0f) / 2;  // half the diagonal
    const float farthest = Dist(200, -300, -kHalfCanvasW, kHalfCanvasH);
    EXPECT_FLOAT_EQ(guide.diameter, radius);
    EXPECT_GE(guide.current, farthest - 0.01f);
    EXPECT_EQ(MaskFloat("_MaskType"), 0);
    EXPECT_EQ(MaskFloat("_Silder"), 0) << "filled until the first eased frame";
    ExpectAt(Centre(Mask()), 200, -300);

    const float from = guide.current;
    float v = guide.yVelocity;
    game.Step();
    EXPECT_FLOAT_EQ(MaskFloat("_Silder"), Guide::SmoothDamp(from, radius, v, 0.2f, 1.0f / 60))
        << "the first frame eases from the corner distance";
    game.RunSeconds(0.3);
    EXPECT_GT(MaskFloat("_Silder"), radius + 50) << "still closing";
    game.RunSeconds(0.7);
    EXPECT_NEAR(MaskFloat("_Silder"), radius, 1.0f);

    // Both frames sit on the button, 125 larger with an action.
    for (eng::Image* frame : {guide.guideConfig->capsuleImg, guide.guideConfig->rectImg}) {
        ExpectAt(frame->node()->anchoredPosition, 200, -300);
        EXPECT_EQ(frame->node()->RectSize(), (eng::Vec2{285, 215}));
    }
}

TEST_F(GuideTest, RectanglesSlideBetweenTargetsOrOpenFromTheCornersWithoutAnAction) {
    Guide& guide = BuildOverlay();
    eng::Image& a = MakeButton("a", -200, 400, 300, 120);
    eng::Image& b = MakeButton("b", 200, -300, 160, 90);

    guide.FocusOn(&a, Guide::Shape::Rect, [] {});
    game.RunSeconds(2);
    EXPECT_EQ(MaskFloat("_MaskType"), 1);
    EXPECT_NEAR(MaskFloat("_SliderX"), 150, 0.01f);
    EXPECT_NEAR(MaskFloat("_SliderY"), 60, 0.01f);

    // With an action the hole keeps its extents and slides over.
    guide.FocusOn(&b, Guide::Shape::Rect, [] {});
    ExpectAt(Centre(Mask()), 200, -300);
    EXPECT_NEAR(MaskFloat("_SliderX"), 150, 0.01f);
    game.Step(3);
    EXPECT_LT(MaskFloat("_SliderX"), 150);
    EXPECT_GT(MaskFloat("_SliderX"), 80);
    game.RunSeconds(2);
    EXPECT_NEAR(MaskFloat("_SliderX"), 80, 0.01f);
    EXPECT_NEAR(MaskFloat("_SliderY"), 45, 0.01f);

    // Without one it first opens to the canvas-corner distances, then closes; frames are 100 larger.
    guide.FocusOn(&a, Guide::Shape::Rect);
    EXPECT_FLOAT_EQ(MaskFloat("_SliderX"), std::max(Dist(-200, 400, -kHalfCanvasW, -kHalfCanvasH),
                                                    Dist(-200, 400, kHalfCanvasW, kHalfCanvasH)));
    EXPECT_FLOAT_EQ(MaskFloat("_SliderY"), std::max(Dist(-200, 400, -kHalfCanvasW, kHalfCanvasH),
                                                    Dist(-200, 400, kHalfCanvasW, -kHalfCanvasH)));
    EXPECT_EQ(guide.current, 0);
    for (eng::Image* frame : {guide.guideConfig->capsuleImg, guide.guideConfig->rectImg}) {
        ExpectAt(frame->node()->anchoredPosition, -200, 400);
        EXPECT_EQ(frame->node()->RectSize(), (eng::Vec2{400, 220}));
    }
    game.RunSeconds(1.5);
    EXPECT_NEAR(MaskFloat("_SliderX"), 150, 0.5f);
    EXPECT_NEAR(MaskFloat("_SliderY"), 60, 0.5f);
}

TEST_F(GuideTest, ANullFocusWritesTypeTwoAndEasesTheHalfExtents) {
    Guide& guide = BuildOverlay();
    eng::Image& a = MakeButton("a", 0, 0, 400, 200);
    guide.FocusOn(&a, Guide::Shape::Rect, [] {});
    game.RunSeconds(2);
    eng::Image& blank = MakeButton("blank", 100, 100, 600, 80);
    guide.FocusOn(&blank, Guide::Shape::Null);
    EXPECT_EQ(MaskFloat("_MaskType"), 2);
    EXPECT_NEAR(MaskFloat("_SliderX"), 200, 0.01f) << "kept from the last hole";
    game.RunSeconds(2);
    EXPECT_NEAR(MaskFloat("_SliderX"), 300, 0.01f);
    EXPECT_NEAR(MaskFloat("_SliderY"), 40, 0.01f);
}

TEST_F(GuideTest, AHoleAtRestWritesNothing) {
    Guide& guide = BuildOverlay();
    eng::Image& a = MakeButton("a", 0, 0, 400, 200);
    eng::Image& b = MakeButton("b", 100, 300, 200, 100);
    bool onA = false;
    for (Guide::Shape shape : {Guide::Shape::Circle, Guide::Shape::Rect, Guide::Shape::Null}) {
        SCOPED_TRACE(static_cast<int>(shape));
        onA = !onA;
        guide.FocusOn(onA ? &a : &b, shape, [] {});
        const uint64_t before = Mask().writeCount();
        game.Step();
        EXPECT_GT(Mask().writeCount(), before) << "a moving hole is written";
        game.RunSeconds(3);
        const uint64_t rest = Mask().writeCount();
        game.RunSeconds(1);
        EXPECT_EQ(Mask().writeCount(), rest);
    }
}

TEST_F(GuideTest, ATapOnTheTargetRunsItsOwnClickThenTheAction) {
    Guide& guide = BuildOverlay();
    eng::Image& target = MakeButton("target", 200, -300, 160, 90);
    MakeButton("other", -200, 300, 160, 90);
    // Another element that is not the overlay lies above the target: the tap still reaches the target.
    eng::Image& cover = MakeButton("cover", 200, -300, 400, 400);
    cover.color = {0, 0, 0, 0};
    overlay->SetAsLastSibling();
    guide.FocusOn(&target, Guide::Shape::Rect, [this] { log.push_back("action"); });
    game.Step();

    game.TapOrFail("Canvas/target");
    EXPECT_EQ(log, (std::vector<std::string>{"target", "action"}));

    // Elsewhere the tap is swallowed: nothing there runs, nor the action.
    log.clear();
    const eng::Vec2 p = eng::TapProbe::ScreenCentre(*game.Find("Canvas/other"));
    game.harness().TapXY(p.x, p.y);
    game.Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(GuideTest, ATapPassesToAMainScreenButtonUnderTheDimMask) {
    ProfitItem& item = *View::instance->gamePanel->profitList[0];
    const int level = item.CurLv();
    eng::Node* panel = canvas->CreateChild("panel");
    panel->anchoredPosition = {0, 700};
    panel->sizeDelta = {600, 300};
    panel->AddComponent<eng::Image>();
    View::instance->OpenPanel(panel, PanelAnim::OpenType::Type_0);
    game.RunSeconds(0.5);
    eng::Node* button = eng::BindNode(item.root.get(), "upLvBtn");
    ASSERT_FALSE(game.harness().Tap(button).ok) << "the dim mask covers the main screen";

    Guide& guide = BuildOverlay();
    guide.FocusOn(button->GetComponent<eng::Image>(), Guide::Shape::Rect,
                  [this] { log.push_back("action"); });
    game.Step();
    const eng::TapResult tap = game.harness().Tap(button);
    ASSERT_TRUE(tap.ok) << tap.message;
    EXPECT_EQ(item.CurLv(), level + 1) << "the button's own click bought a level";
    EXPECT_EQ(log, (std::vector<std::string>{"action"}));
}

TEST_F(GuideTest, TheProbeLetsTapsThroughOnlyToThePresentTarget) {
    Guide& guide = BuildOverlay();
    eng::Image& target = MakeButton("target", 200, -300, 160, 90);
    MakeButton("other", -200, 300, 160, 90);
    overlay->SetAsLastSibling();
    guide.FocusOn(&target, Guide::Shape::Circle);
    game.Step();

    EXPECT_TRUE(eng::TapProbe::Check("Canvas/target").ok);
    const eng::TapResult elsewhere = eng::TapProbe::Check("Canvas/other");
    EXPECT_FALSE(elsewhere.ok);
    EXPECT_NE(elsewhere.message.find(std::string("overlay \"") + kOverlay + "\""), std::string::npos)
        << elsewhere.message;
    EXPECT_NE(elsewhere.message.find("\"Canvas/target\""), std::string::npos) << elsewhere.message;

    // A target hidden at scale 0 is not under the finger: refused, and the message says so.
    target.node()->localScale = {0, 0, 0};
    const eng::TapResult hidden = eng::TapProbe::Check("Canvas/target");
    EXPECT_FALSE(hidden.ok);
    EXPECT_NE(hidden.message.find("takes no tap"), std::string::npos) << hidden.message;
    target.node()->localScale = {1, 1, 1};
    target.node()->anchoredPosition = {-200, 300};  // now under "other"
    game.Step();
    const eng::TapResult covered = eng::TapProbe::Check("Canvas/target");
    EXPECT_TRUE(covered.ok) << covered.message;

    guide.target = nullptr;
    const eng::TapResult none = eng::TapProbe::Check("Canvas/target");
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.message.find("nothing"), std::string::npos) << none.message;
}

}  // namespace
