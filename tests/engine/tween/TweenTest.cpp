/*
 * Checks single tweens from creation to death: when they read their start value, how delay, loops,
 * easing and rotation shape the result, which callbacks fire, and how killing, rewinding or
 * destroying a node ends them. Each case makes tweens, steps the engine by quarter-second frames
 * and compares the driven value and the callback counts. Tweens advance only inside those steps,
 * so a change made between creation and the first frame still counts.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace eng;

namespace {
using TweenTest = TweenFixture;

TEST_F(TweenTest, ReadsItsStartValueWhenItStartsNotWhenMade) {
    float v = 0;
    Tween t = FloatTo(v, 10, 1).SetDelay(0.5f);
    v = 5;  // changed after the tween was made, before it starts
    Frames(2);
    // The frame that ends the delay starts the tween but leaves no time over, so the value read is
    // the start itself.
    EXPECT_FLOAT_EQ(v, 5);  // the delay just ended: started from 5, no time into it yet
    Frames(2);
    // Half way from 5 to 10; a start read at creation would give 5 instead.
    EXPECT_FLOAT_EQ(v, 7.5f);
    node->localScale = {2, 2, 2};
    tw::DOScale(node, 4, 1).SetEase(Ease::Linear);
    node->localScale = {3, 3, 3};
    Frames(2);
    // The same holds without a delay: the start is the 3 set before the first frame, and half way
    // to 4 is 3.5.
    EXPECT_FLOAT_EQ(node->localScale.x, 3.5f);
}

TEST_F(TweenTest, NothingRunsInsideTheCallThatMakesIt) {
    std::vector<std::string> order;
    Tween t = tw::Timer(0).OnComplete([&] {
        order.push_back("first");
        // Made during the tween update: it waits for the next one, then advances by that frame only.
        tw::Timer(0).OnComplete([&] { order.push_back("second"); });
    });
    float v = 0;
    // This tween is made inside a callback of frame 1, so it must not take part of that frame's
    // time: v is still 0 after it and 0.25 after frame 2.
    tw::Timer(0).OnComplete([&] { FloatTo(v, 1, 1); });
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(v, 0);
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(v, 0.25f);
}

// One 0.25 s frame of a linear 0 to 10 gives 2.5. Completing jumps to 10 and fires OnComplete even
// while the delay of 5 is still running; a plain kill leaves the value where it is. OnKill fires
// once in all four cases.
TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float delay;
        float valueAfterKill;
        int completes;
    };
    for (Case c :
         {Case{false, 0, 2.5f, 0}, Case{true, 0, 10, 1}, Case{true, 5, 10, 1}, Case{false, 5, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "complete " << c.complete << " delay " << c.delay);
        float v = 0;
        int completes = 0, kills = 0;
        Tween t =
            FloatTo(v, 10, 1).SetDelay(c.delay).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Frames(1);
        t.Kill(c.complete);
        EXPECT_FLOAT_EQ(v, c.valueAfterKill);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        // 7.5 s is longer than the longest delay plus duration, 5 + 1 s, so a tween that had
        // survived the kill would show up in the value or the counts.
        Frames(30);
        t.Kill(true);  // a dead handle does nothing
        EXPECT_FLOAT_EQ(v, c.valueAfterKill);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
    }
}

// Restart begins each loop at 0, Yoyo turns round, so an even count ends at 0 and an odd one at
// 10, and Incremental starts the second loop where the first ended, giving 15 and 20. Every loop
// end fires OnStepComplete, the last one included.
TEST_F(TweenTest, LoopsCallBackAtTheEndOfEachLoop) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> samples;  // every 0.5 s
    };
    const Case cases[] = {
        {LoopType::Restart, 2, {5, 10, 5, 10}},
        {LoopType::Yoyo, 2, {5, 10, 5, 0}},
        {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}},
        {LoopType::Incremental, 2, {5, 10, 15, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops);
        float v = 0;
        std::vector<float> atStep;
        int completes = 0;
        Tween t = FloatTo(v, 10, 1)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { atStep.push_back(v); })
                      .OnComplete([&] {
                          ++completes;
                          EXPECT_EQ(static_cast<int>(atStep.size()), c.loops);  // the last step comes first
                      });
        std::vector<float> samples;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            Frames(2);
            samples.push_back(v);
        }
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(static_cast<int>(atStep.size()), c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    float v = 0;
    int steps = 0, completes = 0;
    Tween t = FloatTo(v, 10, 1).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    // Four frames per loop; after 1001 loops the next leg is a backward one, and two more frames
    // put it half way, at 5.
    Frames(4 * 1001 + 2);  // 1001 loops and a half: on a backward leg
    EXPECT_EQ(steps, 1001);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(v, 5);
    // Ends that backward leg, so the value is back at its start.
    Frames(2);
    EXPECT_FLOAT_EQ(v, 0);

    // A zero-length endless loop takes one loop per update instead of spinning forever.
    int ticks = 0;
    tw::Timer(0).SetLoops(-1).OnStepComplete([&] { ++ticks; });
    // Each update runs one loop, so three frames give three ticks.
    Frames(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TweenTest, RewindRestoresStartValuesAndKills) {
    node->localScale = {1, 1, 1};
    node->anchoredPosition = {0, 0};
    Tween grow = tw::DOScale(node, 3, 1).SetEase(Ease::Linear);
    // Half way from 1 to 3, which becomes the start value that the second scale tween reads.
    Frames(2);  // scale 2
    // Started later from 2: rewinding must still leave the start value of the first one.
    Tween grow2 = tw::DOScale(node, 5, 1);
    Tween waiting = tw::DOAnchorPos(node, {100, 100}, 1).SetDelay(10);
    int kills = 0, completes = 0;
    // The loop goes through pointers so that the callbacks are set through the test's own handles.
    for (Tween* t : {&grow, &grow2, &waiting}) t->OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    Frames(1);
    node->anchoredPosition = {7, 7};  // moved by someone else while the delayed tween waits

    // All three count, the delayed one too. Both scale tweens hold a start value, 2 for the later
    // and 1 for the earlier, and the earlier must win. The delayed tween has not started, so it
    // has nothing to restore and the outside move to (7, 7) stays.
    EXPECT_EQ(tw::Rewind(node), 3);
    EXPECT_EQ(node->localScale, Vec3(1, 1, 1));
    EXPECT_EQ(node->anchoredPosition, Vec2(7, 7));
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(completes, 0);
    for (Tween* t : {&grow, &grow2, &waiting}) EXPECT_FALSE(t->IsActive());
    // 15 s, beyond the 10 s delay, to show that the waiting tween never starts.
    Frames(60);
    EXPECT_EQ(node->localScale, Vec3(1, 1, 1));
    EXPECT_EQ(node->anchoredPosition, Vec2(7, 7));
}

TEST_F(TweenTest, DiesWithItsLinkedNodeOrTargetWithoutCallbacks) {
    struct Case {
        const char* name;
        bool viaLink;
    };
    for (Case c : {Case{"linked", true}, Case{"target", false}}) {
        SCOPED_TRACE(c.name);
        Node* other = engine.activeScene().CreateNode("other");
        float v = 0;
        int callbacks = 0;
        // The linked tween drives a plain float and is tied to the node only by SetLink; the other
        // one has the node as its target.
        Tween t = c.viaLink ? FloatTo(v, 10, 1).SetLink(other) : tw::DOMove(other, {5, 5, 0}, 1);
        t.OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
        Frames(1);
        // The one call is OnUpdate from the single frame. After the node is destroyed not even
        // OnKill fires, unlike an explicit Kill.
        EXPECT_EQ(callbacks, 1);
        const float before = v;
        Destroy(other);
        // 2 s, twice the duration, so a tween still running would have written and completed by
        // now.
        Frames(8);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(callbacks, 1);
        EXPECT_FLOAT_EQ(v, before);
    }
}

// The current value is the 10 set after creation. Relative goes from 10 to 10 + 50 = 60; From
// starts at 50 and ends at 10; with both, it starts at 10 + 50 = 60 and ends at 10.
TEST_F(TweenTest, RelativeAndFromReadTheCurrentValueAtStart) {
    struct Case {
        bool relative, from;
        float atStart, atEnd;
    };
    for (Case c : {Case{true, false, 10, 60}, Case{false, true, 50, 10}, Case{true, true, 60, 10}}) {
        SCOPED_TRACE(testing::Message() << "relative " << c.relative << " from " << c.from);
        node->anchoredPosition = {0, 0};
        Tween t = tw::DOAnchorPosX(node, 50, 1).SetRelative(c.relative);
        if (c.from) t.From();
        node->anchoredPosition.x = 10;
        // A frame of zero length starts the tween without advancing it, which makes the start
        // value visible.
        Frames(1, 0);
        EXPECT_FLOAT_EQ(node->anchoredPosition.x, c.atStart);
        Frames(4);
        EXPECT_FLOAT_EQ(node->anchoredPosition.x, c.atEnd);
    }
}

TEST_F(TweenTest, KeptTweenPlaysBackwardsToItsStart) {
    node->anchoredPosition = {0, 0};
    int completes = 0;
    // Without SetAutoKill(false) the tween would be dead once finished, and the handle could not
    // play it backwards.
    Tween slide = tw::DOAnchorPosY(node, 100, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
        ++completes;
    });
    Frames(4);
    EXPECT_TRUE(slide.IsActive());
    EXPECT_TRUE(slide.IsComplete());
    EXPECT_FLOAT_EQ(node->anchoredPosition.y, 100);
    slide.PlayBackwards();
    Frames(1);
    EXPECT_FLOAT_EQ(node->anchoredPosition.y, 75);
    // More frames than the way back needs: the value stops at 0 and the tween stays alive.
    // Arriving at the start is not a completion, so completes remains 1.
    Frames(10);
    EXPECT_FLOAT_EQ(node->anchoredPosition.y, 0);
    EXPECT_TRUE(slide.IsActive());
    EXPECT_EQ(completes, 1);
    slide.Kill();
    EXPECT_FALSE(slide.IsActive());
}

// Fast adds the shorter signed turn: 350 to 10 is +20 and 10 to 350 is -20. The result is not
// wrapped, hence 370 and -10. FastBeyond360 takes the end as given, so -360 is a full turn, and
// LocalAxisAdd adds it to the start: 30 + 90 = 120.
TEST_F(TweenTest, RotationModes) {
    struct Case {
        const char* name;
        float start, end;
        RotateMode mode;
        float half, final;
    };
    const Case cases[] = {
        {"shortest across 0", 350, 10, RotateMode::Fast, 360, 370},
        {"shortest backwards", 10, 350, RotateMode::Fast, 0, -10},
        {"shortest to 3.25", 0, 3.25f, RotateMode::Fast, 1.625f, 3.25f},
        {"full turn", 0, -360, RotateMode::FastBeyond360, -180, -360},
        {"added", 30, 90, RotateMode::LocalAxisAdd, 75, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->localRotation = c.start;
        tw::DORotate(node, c.end, 1, c.mode).SetEase(Ease::Linear);
        Frames(2);
        EXPECT_FLOAT_EQ(node->localRotation, c.half);
        Frames(2);
        EXPECT_FLOAT_EQ(node->localRotation, c.final);
    }
}

TEST_F(TweenTest, EaseCurves) {
    const Ease all[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                        Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                        Ease::InQuart, Ease::OutQuart,  Ease::InOutQuart, Ease::InExpo,    Ease::InCirc,
                        Ease::OutCirc, Ease::InOutCirc, Ease::InBack,     Ease::OutBack,   Ease::InOutBack};
    for (Ease e : all) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends must hit 0 and 1 for every curve, including InExpo, whose usual formula 2^(10(t
        // - 1)) gives about 0.001 at 0. Times outside 0 to 1 are clamped.
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
        EXPECT_FLOAT_EQ(EaseValue(e, -1), 0);
        EXPECT_FLOAT_EQ(EaseValue(e, 2), 1);
    }
    struct Mid {
        Ease e;
        float t, v;
    };
    // Worked by hand, for example InOutCubic 4 * 0.25^3 = 0.0625, InCirc 1 - sqrt(1 - 0.36) = 0.2
    // and OutSine sin(30 degrees) = 0.5.
    for (Mid m : {Mid{Ease::InQuad, 0.5f, 0.25f}, Mid{Ease::OutQuad, 0.5f, 0.75f},
                  Mid{Ease::InOutCubic, 0.25f, 0.0625f}, Mid{Ease::OutCubic, 0.5f, 0.875f},
                  Mid{Ease::InCirc, 0.6f, 0.2f}, Mid{Ease::OutSine, 1.f / 3, 0.5f}}) {
        EXPECT_NEAR(EaseValue(m.e, m.t), m.v, 1e-5f) << static_cast<int>(m.e);
    }
    float peak = 0, low = 1;
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.f));
        low = std::min(low, EaseValue(Ease::InBack, i / 100.f));
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);  // the 1.70158 overshoot peaks about 10 % past the end
    EXPECT_NEAR(low, -0.1f, 0.01f);

    // The default easing is OutQuad.
    float v = 0;
    tw::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1);
    Frames(2);
    // OutQuad half way is 1 - 0.5^2 = 0.75, where a linear default would give 0.5.
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweensGoOn) {
    // The exception counts as one logged error, which the fixture's TearDown compares with this
    // number.
    expectedErrors = 1;
    int steps = 0;
    float other = 0;
    tw::Timer(0.25f).SetLoops(3).OnStepComplete([&] {
        // The count goes up before the throw, so the failed step is included in the 3 expected
        // below; the timer still runs its other two loops.
        if (++steps == 1) throw std::runtime_error("step failed");
    });
    FloatTo(other, 1, 1);
    Frames(4);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(other, 1);
    EXPECT_TRUE(log.Contains("step failed"));
}

// The count of 2 includes the tween still in its delay. With complete set, that one also jumps to
// its end, so y becomes 100 and both OnComplete callbacks fire; otherwise y stays 0.
TEST_F(TweenTest, KillAllReachesOnlyTheTargetsTweens) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Node* other = engine.activeScene().CreateNode("other");
        node->anchoredPosition = {0, 0};
        other->anchoredPosition = {0, 0};
        int completes = 0;
        Tween mine = tw::DOAnchorPosX(node, 100, 1).OnComplete([&] { ++completes; });
        Tween mineWaiting = tw::DOAnchorPosY(node, 100, 1).SetDelay(3).OnComplete([&] { ++completes; });
        Tween theirs = tw::DOAnchorPosX(other, 100, 1).SetEase(Ease::Linear);
        Frames(1);
        EXPECT_EQ(tw::KillAll(node, complete), 2);
        EXPECT_FALSE(mine.IsActive());
        EXPECT_FALSE(mineWaiting.IsActive());
        EXPECT_EQ(completes, complete ? 2 : 0);
        EXPECT_FLOAT_EQ(node->anchoredPosition.y, complete ? 100.f : 0.f);
        EXPECT_TRUE(theirs.IsActive());
        Frames(1);
        // Two linear frames out of four: the other node's tween kept its pace through the KillAll.
        EXPECT_FLOAT_EQ(other->anchoredPosition.x, 50);
        Destroy(other);
    }
}

}  // namespace
