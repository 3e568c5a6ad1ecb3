/*
 * Drives sequences through an engine in fixed frames and checks when children and callbacks act,
 * which values they write and what the handles report afterwards. A sequence is built by chained
 * calls before its first frame, because it refuses additions once it has started. Many cases tween
 * the fixture's node and read its fields after a counted number of frames. The last test makes its
 * own engine and steps by 1/60 s, where time sums are inexact.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace eng;

namespace {
using SequenceTest = TweenFixture;

TEST_F(SequenceTest, TimelinePlacesAppendJoinInsertIntervalAndCallbacks) {
    std::vector<std::string> events;
    float now = 0;
    auto rec = [&](std::string name) {
        // The name is captured by copy because rec's parameter is gone when the callback fires,
        // while events and now are references, so each entry carries the time of the frame that
        // fired it.
        return [&events, &now, name] { events.push_back(name + "@" + std::to_string(now)); };
    };
    Sequence seq = tw::NewSequence();
    seq.Append(tw::Timer(1).OnComplete(rec("A")))                    // 0 .. 1
        .Join(tw::Timer(0.5f).OnComplete(rec("B")))                  // 0 .. 0.5
        .AppendInterval(0.5f)                                        // length 1.5
        .AppendCallback(rec("cb"))                                   // at 1.5
        .Insert(0.25f, tw::Timer(0.25f).OnComplete(rec("C")))        // 0.25 .. 0.5
        .Join(tw::Timer(0.5f).SetDelay(0.25f).OnComplete(rec("D")))  // 0.25 + its delay .. 1
        .PrependInterval(0.25f);                                     // everything 0.25 later
    seq.OnComplete(rec("seq"));
    // The prepended 0.25 plus A's 1 and the 0.5 interval; B, C and D all end before that and add
    // nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);
    for (int k = 1; k <= 10; ++k) {
        // Set before the step, so a callback records the time at the end of its frame.
        now = k * kStep;
        engine.Step(kStep);
    }
    auto at = [](const char* name, float t) { return std::string(name) + "@" + std::to_string(t); };
    // B ends at 0.5 + 0.25 and C at 0.25 + 0.25 + 0.25, both 0.75; within a shared frame they fire
    // in the order they were added. The sequence's own completion comes after its last callback.
    EXPECT_EQ(events, (std::vector<std::string>{at("B", 0.75f), at("C", 0.75f), at("A", 1.25f),
                                                at("D", 1.25f), at("cb", 1.75f), at("seq", 1.75f)}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, EachTweenReadsItsStartWhenTheTimelineReachesIt) {
    node->anchoredPosition = {0, 0};
    Sequence seq = tw::NewSequence()
                       .Append(tw::DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear))
                       .Append(tw::DOAnchorPosX(node, 0, 1).SetEase(Ease::Linear));
    // Moved after building but before the first frame, so the first tween starts from 20 and is at
    // 20 + 80 * 0.5 = 60 after half a second.
    node->anchoredPosition.x = 20;
    Frames(2);
    EXPECT_FLOAT_EQ(node->anchoredPosition.x, 60);
    Frames(4);
    // At 1.5 s the second tween is half way from 100, where the first one left the node, down to
    // 0.
    EXPECT_FLOAT_EQ(node->anchoredPosition.x, 50);
    Frames(2);
    EXPECT_FLOAT_EQ(node->anchoredPosition.x, 0);
    EXPECT_FALSE(seq.IsActive());

    // A tween that has finished inside a running sequence writes no more.
    tw::NewSequence().Append(tw::DOAnchorPosX(node, 100, 0.5f)).AppendInterval(1);
    // Half a second finishes the tween, while the interval keeps the sequence running for another
    // second.
    Frames(2);
    node->anchoredPosition.x = 7;
    Frames(2);
    EXPECT_FLOAT_EQ(node->anchoredPosition.x, 7);
}

TEST_F(SequenceTest, NestedSequenceRestartsWithItsParent) {
    node->anchoredPosition = {0, 0};
    int innerCalls = 0, outerStarts = 0, outerSteps = 0;
    Sequence inner =
        tw::NewSequence().Append(tw::DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear)).AppendCallback([&] {
            ++innerCalls;
        });
    Sequence outer =
        tw::NewSequence().AppendInterval(0.5f).Append(inner).InsertCallback(0, [&] { ++outerStarts; });
    outer.SetLoops(2).OnStepComplete([&] { ++outerSteps; });
    // One outer loop lasts 0.5 + 1 s, or six frames. Frame 7 is 0.25 s into the second loop and
    // reads 0, so the restart puts the node back to the inner start value even during the
    // interval.
    const std::vector<float> want = {0, 0, 25, 50, 75, 100, 0, 0, 25, 50, 75, 100};
    std::vector<float> got;
    for (size_t i = 0; i < want.size(); ++i) {
        Frames(1);
        got.push_back(node->anchoredPosition.x);
    }
    EXPECT_EQ(got, want);
    // The inner callback and the one inserted at time 0 must both fire again in the second loop.
    EXPECT_EQ(innerCalls, 2);
    EXPECT_EQ(outerStarts, 2);
    EXPECT_EQ(outerSteps, 2);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysBackAndCallsBackOnlyGoingForward) {
    node->anchoredPosition = {0, 0};
    int calls = 0;
    Sequence seq =
        tw::NewSequence().Append(tw::DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear)).AppendCallback([&] {
            ++calls;
        });
    seq.SetLoops(2, LoopType::Yoyo);
    std::vector<float> got;
    for (int i = 0; i < 4; ++i) {
        Frames(2);
        got.push_back(node->anchoredPosition.x);
    }
    // Samples are 0.5 s apart: two on the forward leg, two on the way back. The callback sits at
    // the 1 s turning point, yet the backward leg does not fire it again.
    EXPECT_EQ(got, (std::vector<float>{50, 100, 50, 0}));
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, TheSequenceOwnsItsTweens) {
    Tween child = tw::DOAnchorPosX(node, 100, 1);
    Tween endless = tw::Timer(0.25f).SetLoops(-1);
    Sequence seq = tw::NewSequence().Append(child).Append(endless);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);  // the endless tween plays once in it
    // Killing a child through its own handle has no effect while it belongs to a sequence; it ends
    // only with its owner.
    child.Kill();
    Frames(1);
    EXPECT_TRUE(child.IsActive());
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(SequenceTest, RefusesTweensThatAlreadyRun) {
    // One error for appending a running tween and one for appending to a sequence that has
    // started.
    expectedErrors = 2;
    float v = 0;
    Tween running = FloatTo(v, 1, 1);
    Frames(1);
    Sequence seq = tw::NewSequence().Append(running);
    Frames(1);
    seq.Append(tw::Timer(1));  // too late: the sequence has started
    EXPECT_TRUE(running.IsActive());
    EXPECT_FLOAT_EQ(v, 0.5f);      // still runs on its own
    EXPECT_FALSE(seq.IsActive());  // empty: completed at once
}

TEST_F(SequenceTest, RewindOfTheFirstTweensTargetReachesTheSequence) {
    node->localScale = {1, 1, 1};
    Sequence seq = tw::NewSequence()
                       .Append(tw::DOScale(node, 2, 1).SetEase(Ease::Linear))
                       .Append(tw::DOScale(node, 1.5f, 1));
    Frames(6);
    EXPECT_EQ(seq.target(), node);
    // The sequence takes its target from its first tween and counts as one, not one per child. It
    // is in its second child here, so the rewind has to go back through both to reach scale 1.
    EXPECT_EQ(tw::Rewind(node), 1);
    EXPECT_EQ(node->localScale, Vec3(1, 1, 1));
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace

// Panels open with a two-step scale; the last step must land on its end value exactly even though the frame
// steps never sum to the children's start times exactly in float.
TEST(SequenceEnd, EveryChildLandsExactlyOnItsEndValueWhenTheSequenceCompletes) {
    const struct {
        float first, second;
        Ease ease;
    } cases[] = {{0.1f, 0.2f, Ease::OutBack}, {0.15f, 0.1f, Ease::OutQuad}, {0.2f, 0.3f, Ease::Linear}};
    for (const auto& c : cases) {
        Engine engine;
        float a = 0, b = 0;
        tw::NewSequence()
            .Append(tw::To([&a] { return a; }, [&a](float v) { a = v; }, 1.2f, c.first).SetEase(c.ease))
            .Append(tw::To([&b] { return b; }, [&b](float v) { b = v; }, 1.0f, c.second).SetEase(c.ease));
        // About 2 s of steps, well past the longest case of 0.2 + 0.3 s.
        for (int k = 0; k < 120; ++k) engine.Step(1.f / 60);
        // Compared exactly, not within a tolerance, because a last step evaluated slightly short
        // of the end would leave a value close to 1.2.
        EXPECT_EQ(a, 1.2f);
        EXPECT_EQ(b, 1.0f) << "second step of " << c.first << " + " << c.second;
    }
}
