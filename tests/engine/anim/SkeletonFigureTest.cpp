/*
 * Plays short animations on a small two-bone figure and checks when completion listeners run, what
 * pose is left and how flipping changes the geometry. The fixture writes the skeleton as a
 * temporary asset, loads it into a figure in a live scene and moves time on in fixed steps. Each
 * test starts an animation on track 0, hangs listeners on the returned entry and counts their
 * calls after a known number of frames. The last test needs no figure: it feeds faulty skeleton
 * files to the loader and compares the error messages.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/SkeletonFigure.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/engine/templates/TempAssets.h"

namespace {

using namespace eng;

// The durations are whole multiples of the 0.25 s test step: "huxi" takes four frames, "do" and
// "walk" two. Key values work on top of the setup pose, so y 10 in "do" puts the body at 60 + 10 =
// 70. "walk" moves no bone and serves for timing alone.
constexpr const char* kRole = R"({
  "bounds": [-20, 0, 100, 200],
  "palette": ["#FF0000"],
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 60}],
  "slots": [{"name": "body", "bone": "body", "shape": "ellipse", "w": 80, "h": 120, "color": 0}],
  "animations": {
    "huxi": {"duration": 1, "bones": {"body": [{"t": 0, "sy": 1}, {"t": 0.5, "sy": 1.2}, {"t": 1, "sy": 1}]}},
    "do": {"duration": 0.5, "bones": {"body": [{"t": 0, "y": 0}, {"t": 0.5, "y": 10}]}},
    "walk": {"duration": 0.5}
  }})";

// The asset has to exist before SetSkeletonData loads it, and the scene before the node is
// created. Members are destroyed in reverse order, so the engine and its nodes go before the
// temporary files.
class SkeletonFigureTest : public ::testing::Test {
  protected:
    SkeletonFigureTest() {
        assets.Json("SkeletonData/Role/role_3", kRole);
        engine.RegisterScene(0, "t", [](Scene&) {});
        engine.LoadScene(0);
        node = engine.activeScene().CreateNode("figure");
        figure = node->AddComponent<SkeletonFigure>();
        figure->SetSkeletonData("SkeletonData/Role/role_3");
    }
    void Run(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // Index 1 is the body, the second bone in the list. The pose is looked up afresh at each call,
    // so it reflects the frames run so far.
    const SkeletonFigure::BonePose& body() const { return figure->pose()[1]; }

    testassets::TempAssets assets;
    Engine engine;
    Node* node = nullptr;
    SkeletonFigure* figure = nullptr;
};

TEST_F(SkeletonFigureTest, LoopCompletesAtTheEndOfEveryLoop) {
    int completions = 0;
    // After two frames the time is 0.5 s and the scale at its peak. At 0.75 s nothing has
    // completed, and the fourth frame reaches 1 s, fires once and wraps the time to 0.
    figure->SetAnimation(0, "huxi", true)->OnComplete([&] { ++completions; });
    Run(2);
    EXPECT_NEAR(body().sy, 1.2f, 1e-5);  // halfway through the breath
    Run(1);
    EXPECT_EQ(completions, 0);
    Run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(figure->trackTime(), 0, 1e-5);
    Run(4);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(figure->currentAnimationName(), "huxi");
}

TEST_F(SkeletonFigureTest, OnceCompletesOnceAndHoldsItsLastFrame) {
    int completions = 0;
    figure->SetAnimation(0, "do", false)->OnComplete([&] { ++completions; });
    Run(2);
    EXPECT_EQ(completions, 1);
    // Two seconds in all against a length of 0.5 s: a finished animation stays current and holds
    // its pose without completing again.
    Run(6);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(body().y, 70);
    EXPECT_EQ(figure->currentAnimationName(), "do");
}

TEST_F(SkeletonFigureTest, ClearedOrReplacedEntriesNeverComplete) {
    int old = 0, fresh = 0;
    // The entry is kept in a variable because it must still answer active() after the track has
    // dropped it.
    TrackEntryPtr breath = figure->SetAnimation(0, "huxi", true);
    breath->OnComplete([&] { ++old; });
    Run(2);
    figure->ClearTrack(0);
    EXPECT_FALSE(breath->active());
    EXPECT_EQ(figure->GetCurrent(0), nullptr);
    EXPECT_EQ(figure->currentAnimationName(), "");
    Run(8);
    EXPECT_EQ(old, 0);
    EXPECT_NEAR(body().sy, 1.2f, 1e-5);  // clearing keeps the pose ...
    figure->SetToSetupPose();
    EXPECT_FLOAT_EQ(body().sy, 1);  // ... the setup pose resets it
    EXPECT_FLOAT_EQ(body().y, 60);

    figure->SetAnimation(0, "do", false)->OnComplete([&] { ++old; });
    // Replaces "do" before a single frame has run. One second covers "do" twice over, so its
    // listener would have fired if the entry were still alive. "walk" does not loop and completes
    // once.
    figure->SetAnimation(0, "walk", false)->OnComplete([&] { ++fresh; });
    Run(4);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 1);
}

TEST_F(SkeletonFigureTest, UnknownAnimationLogsAnErrorAndKeepsTheCurrentOne) {
    int completions = 0;
    figure->SetAnimation(0, "huxi", true)->OnComplete([&] { ++completions; });
    LogCapture capture;
    TrackEntryPtr bad = figure->SetAnimation(0, "jump", true);
    // An unknown name gives an inactive entry instead of null, so a caller can still chain
    // OnComplete onto the result.
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->active());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("no animation \"jump\""));
    EXPECT_TRUE(capture.Contains("SkeletonData/Role/role_3"));
    EXPECT_EQ(figure->currentAnimationName(), "huxi");
    // The failed call has not restarted or stopped "huxi", whose loop ends after its usual four
    // frames.
    Run(4);
    EXPECT_EQ(completions, 1);
    // The figure has only track 0. Another index throws, unlike an unknown name, which is merely
    // logged.
    EXPECT_THROW(figure->SetAnimation(1, "huxi", true), std::out_of_range);
}

TEST_F(SkeletonFigureTest, ListenersAreGuardedAndNeverRunAfterTheFigureIsDestroyed) {
    std::vector<std::string> calls;
    TrackEntryPtr e = figure->SetAnimation(0, "walk", true);
    e->OnComplete([&] {
        calls.push_back("throws");
        throw std::runtime_error("listener failed");
    });
    e->OnComplete([&] { calls.push_back("second"); });
    LogCapture capture;
    // Two frames are one loop of "walk". The exception from the first listener is logged, and the
    // second listener still gets its turn.
    Run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"throws", "second"}));
    EXPECT_TRUE(capture.Contains("listener failed"));

    // A listener that destroys the figure's node stops the ones after it, and nothing completes again.
    calls.clear();
    // Starting "walk" again makes a new entry without the two earlier listeners, so they add
    // nothing to the list.
    TrackEntryPtr d = figure->SetAnimation(0, "walk", true);
    d->OnComplete([&] {
        calls.push_back("destroy");
        Destroy(node);
    });
    d->OnComplete([&] { calls.push_back("after destroy"); });
    // Six frames would be three loops. Only the first one calls a listener, and after it the test
    // uses just the entry, as node and figure are gone.
    Run(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy"}));
    EXPECT_FALSE(d->active());
}

TEST_F(SkeletonFigureTest, ListenerMayChainTheNextAnimation) {
    // The walk schedule: "down" once, then loop "walk" from its listener.
    std::vector<std::string> order;
    // The listener clears the very track whose completion is being reported and starts another
    // animation on it. "do" ends at 0.5 s, then "walk" completes at 1.0 s and 1.5 s, which gives
    // the three entries below.
    figure->SetAnimation(0, "do", false)->OnComplete([&] {
        order.push_back("do");
        figure->ClearTrack(0);
        figure->SetToSetupPose();
        figure->SetAnimation(0, "walk", true)->OnComplete([&] { order.push_back("walk"); });
    });
    Run(6);
    EXPECT_EQ(order, (std::vector<std::string>{"do", "walk", "walk"}));
}

TEST_F(SkeletonFigureTest, TimeScaleFlipBoundsAndRectFit) {
    int completions = 0;
    figure->timeScale = 2;
    figure->SetAnimation(0, "huxi", true)->OnComplete([&] { ++completions; });
    // Twice the speed turns 0.5 s into 1 s of animation, exactly one loop of "huxi".
    Run(2);
    EXPECT_EQ(completions, 1);
    figure->timeScale = -1;  // counts as stopped, never as rewinding
    Run(8);
    EXPECT_EQ(completions, 1);

    EXPECT_FLOAT_EQ(figure->GetBounds().x, -20);
    figure->initialFlipX = true;
    figure->Initialize(true);  // re-initialising applies the flip and clears the track
    EXPECT_TRUE(figure->flipX);
    EXPECT_EQ(figure->GetCurrent(0), nullptr);
    // The box runs from x = -20 to 80. Mirrored about the origin it runs from -80 to 20, with the
    // same width of 100.
    SkeletonData::Bounds b = figure->GetBounds();
    EXPECT_FLOAT_EQ(b.x, -80);
    EXPECT_FLOAT_EQ(b.w, 100);

    std::vector<Affine> bones;
    figure->ComputeBoneTransforms(bones);
    ASSERT_EQ(bones.size(), 2u);
    // The point lies 10 to the right of the body bone, which sits at (0, 60). The flip turns the
    // 10 into -10 and leaves the height alone.
    Vec3 p = bones[1].Apply({10, 0, 0});
    EXPECT_FLOAT_EQ(p.x, -10);
    EXPECT_FLOAT_EQ(p.y, 60);

    figure->MatchRectToBounds();
    EXPECT_EQ(node->RectSize(), Vec2(100, 200));
    // The pivot marks where the figure's origin lies in its box. The origin is 80 from the left
    // edge of a box 100 wide, hence 0.8, and on the lower edge, hence 0.
    EXPECT_FLOAT_EQ(node->pivot.x, 0.8f);
    EXPECT_FLOAT_EQ(node->pivot.y, 0);
}

TEST_F(SkeletonFigureTest, DataByNameAndCopiesWithoutListeners) {
    EXPECT_EQ(figure->skeletonDataName(), "role_3");
    EXPECT_EQ(figure->skeletonData(), SkeletonData::Load("SkeletonData/Role/role_3"));

    int completions = 0;
    figure->SetAnimation(0, "walk", true)->OnComplete([&] { ++completions; });
    // The copy takes over the running animation but not the listeners. Both figures finish a loop
    // in these two frames, so a copied listener would make the count 2.
    Node* copy = Instantiate(*node, nullptr);
    auto* copied = copy->GetComponent<SkeletonFigure>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->currentAnimationName(), "walk");
    Run(2);
    EXPECT_EQ(completions, 1);  // the copy's loop does not call the original's listener

    figure->SetSkeletonData("");
    EXPECT_EQ(figure->skeletonDataName(), "");
    LogCapture capture;
    figure->SetAnimation(0, "walk", true);
    EXPECT_TRUE(capture.Contains("holds no skeleton data"));
}

TEST(SkeletonDataTest, RejectsBadDataNamingFileAndPointer) {
    testassets::TempAssets assets;
    struct Case {
        const char* label;
        const char* text;
        const char* message;
    };
    // Each message is matched as a part of the full text and names the place in the file as a
    // path, with list positions counted from 0. A null text means that no file is written at all.
    const Case cases[] = {
        {"missing file", nullptr, "skeleton data not found: SkeletonData/x"},
        {"unknown key", R"({"bones": [{"name": "root", "colour": 1}]})",
         "SkeletonData/x.json: /bones/0/colour: unknown key"},
        {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "torso"}]})",
         "/bones/1/parent: names no earlier bone"},
        {"slot on unknown bone", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "arm"}]})",
         "/slots/0/bone: names no bone"},
        {"palette index",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": 3}]})",
         "/slots/0/color: palette index out of range"},
        {"bad shape",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "shape": "star"}]})",
         "/slots/0/shape: unknown shape \"star\""},
        {"animated unknown bone",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"leg": []}}}})",
         "/animations/a/bones/leg: names no bone"},
        {"bad key",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": [{"t": 0, "z": 1}]}}}})",
         "/animations/a/bones/root/0/z: unknown key"},
    };
    for (const Case& c : cases) {
        testassets::TempAssets own;
        if (c.text) own.Json("SkeletonData/x", c.text);
        // This text stays in place when the loader accepts bad data. The comparison then fails and
        // shows it instead of passing unnoticed.
        std::string error = "(no error)";
        try {
            SkeletonData::Load("SkeletonData/x");
        } catch (const ResourceError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << c.label << "\n  got: " << error;
    }
}

}  // namespace
