/*
 * Checks the ready-made tween helpers for text, colours, fill, node transforms, jumps and shakes
 * by running each for a counted number of frames and reading the field it drives. Local component
 * types supply the fields for the text and image helpers, while the fixture's node serves the
 * rest. Linear easing is set wherever a value part of the way through is compared, so that it can
 * be worked out by hand.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/base/Random.h"
#include "engine/core/Component.h"

using namespace eng;

namespace {
using TweenHelpersTest = TweenFixture;

// The engine cannot name a type from this unnamed namespace, so the helpers reach its field
// through the member name; renaming text, or color, fillAmount and alpha below, would break the
// calls.
struct FakeText : Component {
    std::string text;
};
struct FakeImage : Component {
    Color color;
    float fillAmount = 1;
};
// Has alpha but no color, so DOFade must handle both this shape and the image's, where it changes
// color.a.
struct FakeGroup : Component {
    float alpha = 1;
};

// Each case lasts one frame per expected string, so a linear tween types one unit per frame. The
// emoji takes two units: after the second frame only half of it is due and the text stays at "a".
// Colour tags cost no units, and the closing tag is added as soon as the opening one shows.
TEST_F(TweenHelpersTest, TypingCountsUtf16UnitsAndKeepsTagsWhole) {
    struct Case {
        const char* name;
        std::string full;
        bool rich;
        std::vector<std::string> frames;  // one unit typed per frame
    };
    const Case cases[] = {
        {"chinese", "你好世界", true, {"你", "你好", "你好世", "你好世界"}},
        {"emoji is two units, never split", "a😀b", true, {"a", "a", "a😀", "a😀b"}},
        {"colour tags",
         "<color=#ff0000>红色</color>字",
         true,
         {"<color=#ff0000>红</color>", "<color=#ff0000>红色</color>", "<color=#ff0000>红色</color>字"}},
        {"other tags are text", "<b>x", true, {"<", "<b", "<b>", "<b>x"}},
    };
    auto* text = node->AddComponent<FakeText>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->text = "old";
        tw::DOText(text, c.full, kStep * static_cast<float>(c.frames.size()), c.rich).SetEase(Ease::Linear);
        // Creating the tween writes nothing; the old text stays until the first update.
        EXPECT_EQ(text->text, "old");
        for (const std::string& want : c.frames) {
            Frames(1);
            EXPECT_EQ(text->text, want);
        }
    }
    text->text = "old";
    Tween typing = tw::DOText(text, "你好世界", 1);
    Frames(2);
    // The rewind finds the tween by its component and counts only the live one, not the finished
    // tweens from the table.
    EXPECT_EQ(tw::Rewind(text), 1);
    EXPECT_EQ(text->text, "old");
    typing = tw::DOText(text, "你好世界", 1);
    Frames(1);
    // Killing with completion writes the whole string at once, although only one frame has passed.
    typing.Kill(true);
    EXPECT_EQ(text->text, "你好世界");
}

TEST_F(TweenHelpersTest, ComponentFieldsFadeColourAndFill) {
    auto* image = node->AddComponent<FakeImage>();
    auto* group = node->AddComponent<FakeGroup>();
    image->color = {1, 0.5f, 0, 1};
    image->fillAmount = 0;
    tw::DOFade(image, 0, 1).SetEase(Ease::Linear);
    tw::DOFade(group, 0.5f, 1).SetEase(Ease::Linear);
    tw::DOFillAmount(image, 1, 1).SetEase(Ease::OutBack);
    Frames(3);
    // At 0.75 s alpha has gone from 1 to 0.25, and the fade leaves red, green and blue alone.
    EXPECT_EQ(image->color, Color(1, 0.5f, 0, 0.25f));
    EXPECT_FLOAT_EQ(group->alpha, 0.625f);
    // OutBack at 0.75 is about 1.064, which would show here without the clamp.
    EXPECT_FLOAT_EQ(image->fillAmount, 1);  // OutBack overshoots; the fill is written clamped
    Frames(1);
    tw::DOColor(image, {0, 0, 1, 1}, 1).SetEase(Ease::Linear);
    Frames(2);
    // Starts from the faded colour (1, 0.5, 0, 0), so half way to (0, 0, 1, 1) is (0.5, 0.25, 0.5,
    // 0.5).
    EXPECT_EQ(image->color, Color(0.5f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(tw::KillAll(group), 0);  // its fade is over

    Tween t = tw::DOFade(image, 1, 1);
    Frames(1);
    // The target here is the component, so destroying it ends its tween even though the node lives
    // on.
    Destroy(image);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
}

// Each row makes one tween, runs it to its end and reads the whole vector, so a helper that also
// moved an axis it should leave alone is caught.
TEST_F(TweenHelpersTest, NodeHelpersDriveTheirOwnField) {
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<std::vector<float>()> read;
        std::vector<float> want;
    };
    // A local copy, because a lambda can capture a local by value but would need this to reach the
    // member.
    Node* n = node;
    auto anchored = [n] { return std::vector<float>{n->anchoredPosition.x, n->anchoredPosition.y}; };
    auto local = [n] {
        Vec3 p = n->localPosition();
        return std::vector<float>{p.x, p.y, p.z};
    };
    auto world = [n] {
        Vec3 p = n->position();
        return std::vector<float>{p.x, p.y, p.z};
    };
    auto scale = [n] { return std::vector<float>{n->localScale.x, n->localScale.y, n->localScale.z}; };
    const Case cases[] = {
        {"DOAnchorPos",
         [n] {
             return tw::DOAnchorPos(n, {3, 4}, 1);
         },
         anchored,
         {3, 4}},
        {"DOAnchorPosX", [n] { return tw::DOAnchorPosX(n, 3, 1); }, anchored, {3, 1}},
        {"DOAnchorPosY", [n] { return tw::DOAnchorPosY(n, 4, 1); }, anchored, {1, 4}},
        {"DOLocalMove",
         [n] {
             return tw::DOLocalMove(n, {3, 4, 5}, 1);
         },
         local,
         {3, 4, 5}},
        {"DOLocalMoveY", [n] { return tw::DOLocalMoveY(n, 4, 1); }, local, {1, 4, 0}},
        {"DOMove",
         [n] {
             return tw::DOMove(n, {3, 4, 0}, 1);
         },
         world,
         {3, 4, 0}},
        {"DOMoveX", [n] { return tw::DOMoveX(n, 3, 1); }, world, {3, 1, 0}},
        {"DOScale uniform", [n] { return tw::DOScale(n, 2, 1); }, scale, {2, 2, 2}},
        {"DOScale",
         [n] {
             return tw::DOScale(n, {2, 3, 1}, 1);
         },
         scale,
         {2, 3, 1}},
        {"DOScaleX", [n] { return tw::DOScaleX(n, 2, 1); }, scale, {2, 1, 1}},
        {"DOScaleY", [n] { return tw::DOScaleY(n, 2, 1); }, scale, {1, 2, 1}},
        {"DOSizeDelta",
         [n] {
             return tw::DOSizeDelta(n, {30, 40}, 1);
         },
         [n] {
             return std::vector<float>{n->sizeDelta.x, n->sizeDelta.y};
         },
         {30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        n->anchoredPosition = {0, 0};
        // Must follow the anchoredPosition reset, since both move the node. The 1s left here are
        // what the single-axis rows expect on their untouched axis, such as {3, 1} for
        // DOAnchorPosX.
        n->SetLocalPosition({1, 1, 0});
        n->localScale = {1, 1, 1};
        n->sizeDelta = {100, 100};
        Tween t = c.make();
        EXPECT_EQ(t.target(), n);
        Frames(4);
        std::vector<float> got = c.read();
        // Stops the test on a size mismatch, before the loop below could index past the end of
        // want.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-4f) << "component " << i;
    }
}

TEST_F(TweenHelpersTest, JumpHopsAndLandsOnTheEnd) {
    node->anchoredPosition = {0, 0};
    tw::DOJumpAnchorPos(node, {100, 0}, 10, 2, 1).SetEase(Ease::Linear);
    // Two hops in 1 s last 0.5 s each, so the frames fall in turn on a peak of 10 and on the
    // ground, while x advances evenly by 25.
    const std::vector<Vec2> want = {{25, 10}, {50, 0}, {75, 10}, {100, 0}};
    for (Vec2 w : want) {
        Frames(1);
        EXPECT_NEAR(node->anchoredPosition.x, w.x, 1e-4f);
        EXPECT_NEAR(node->anchoredPosition.y, w.y, 1e-4f);
    }
    node->SetLocalPosition({0, 0, 0});
    tw::DOLocalJump(node, {-310, -7, 0}, 10, 1, 0.3f);
    // 0.5 s is past the 0.3 s duration, and the landing is compared exactly: no height from the
    // hop may remain.
    Frames(2);
    EXPECT_EQ(node->localPosition(), Vec3(-310, -7, 0));
}

TEST_F(TweenHelpersTest, ShakeStaysWithinStrengthAndReturns) {
    // A fixed seed makes the random path the same on every run.
    Random::Seed(7);
    node->SetLocalPosition({10, 20, 0});
    Tween t = tw::DOShakePosition(node, 1, 5, 30, -45);
    float furthest = 0;
    for (int i = 0; i < 32; ++i) {
        // 1/32 is exact in binary, so 32 steps add up to exactly the 1 s duration, and they sample
        // the path more finely than the fixture's four frames would.
        engine.Step(1.f / 32);
        Vec3 p = node->localPosition();
        furthest = std::max(furthest, std::hypot(p.x - 10, p.y - 20));
    }
    // The lower bound proves that the node really moved; the upper one allows a little rounding
    // above the strength of 5.
    EXPECT_GT(furthest, 1);
    EXPECT_LE(furthest, 5.001f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(node->localPosition().x, 10, 1e-4f);
    EXPECT_NEAR(node->localPosition().y, 20, 1e-4f);
}

}  // namespace
