#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"

namespace eng {
namespace {

using test::Note;
using test::TakeTrace;
using Lines = std::vector<std::string>;

struct RoutineFixture : ::testing::Test {
    Engine engine;
    Node* host = nullptr;
    void SetUp() override {
        engine.RegisterScene(0, "main", nullptr);
        host = engine.LoadScene(0).CreateNode("Host");
        TakeTrace();
    }
    // A step that notes "<tag>@<frame>" and then waits as told, once per entry of `waits`.
    RoutineStep Steps(std::string tag, std::vector<Wait> waits) {
        return [this, tag, waits, i = size_t(0)]() mutable {
            Note(tag + "@" + std::to_string(engine.frameCount()));
            return i < waits.size() ? waits[i++] : Wait::Done();
        };
    }
};

TEST_F(RoutineFixture, WaitsResumeInTheirPhaseAndFrame) {
    // Seconds waits resume in phase 4 of the first later frame whose time has reached the end of the wait.
    struct Case {
        float wait, dt;
        int64_t frame;  // frame of the second step (the first runs inside StartRoutine, before frame 1)
    };
    const Case cases[] = {
        {0.3f, 0.1f, 3}, {0.25f, 0.1f, 3}, {0.0f, 0.1f, 1}, {1.0f, 0.5f, 2}, {0.5f, 0.0f, -1}};
    for (const Case& c : cases) {
        TakeTrace();
        engine.StartRoutine(host, Wait::NextFrame(), Steps("s", {Wait::For(c.wait)}), true);
        const int64_t base = engine.frameCount();
        for (int i = 0; i < 6; ++i) engine.Step(c.dt);
        const Lines got = TakeTrace();
        const Lines want = c.frame < 0
                               ? Lines{"s@" + std::to_string(base)}
                               : Lines{"s@" + std::to_string(base), "s@" + std::to_string(base + c.frame)};
        EXPECT_EQ(got, want) << "wait " << c.wait << " at dt " << c.dt;
    }
}

TEST_F(RoutineFixture, FirstStepTimingNextFrameAndEndOfFrame) {
    auto* svc = &engine.Service<test::RecService<1>>();
    svc->tracePhases = false;
    // StartRoutine runs the first step inside the call; StartRoutineAfter waits first.
    host->StartRoutine(Steps("now", {Wait::NextFrame(), Wait::EndOfFrame(), Wait::EndOfFrame()}));
    Note("after StartRoutine");
    host->StartRoutineAfter(Wait::EndOfFrame(), Steps("eofFromOutside", {}));
    svc->onPhase = [&](Phase p) {
        Note("P" + std::to_string(static_cast<int>(p)));
        if (p == Phase::Update && engine.frameCount() == 1)
            host->StartRoutineAfter(Wait::EndOfFrame(), Steps("eofFromPhase3", {}));
        if (p == Phase::EndOfFrame && engine.frameCount() == 1)
            host->StartRoutineAfter(Wait::EndOfFrame(), Steps("eofFromPhase8", {}));
    };
    engine.Step(0.1f);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(
        TakeTrace(),
        (Lines{"now@0", "after StartRoutine",  // frame 1: an end-of-frame wait from phase 4 is this frame's
               "P1", "P2", "P3", "now@1", "P4", "P5", "P6", "P7", "now@1", "eofFromOutside@1",
               "eofFromPhase3@1", "P8", "P9",
               // frame 2: waits begun in phase 8 resume in the next frame's phase 8
               "P1", "P2", "P3", "P4", "P5", "P6", "P7", "now@2", "eofFromPhase8@2", "P8", "P9",
               // frame 3: all done
               "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
}

TEST_F(RoutineFixture, StoppedRoutinesNeverRunAgain) {
    RoutineHandle a, b, c, self;
    // a stops b, which is due in the same phase after it; self stops itself and its returned wait is ignored.
    a = host->StartRoutineAfter(Wait::NextFrame(), [&] {
        Note("a");
        host->StopRoutine(b);
        return Wait::NextFrame();
    });
    b = host->StartRoutineAfter(Wait::NextFrame(), [&] {
        Note("b");
        return Wait::NextFrame();
    });
    self = host->StartRoutineAfter(Wait::NextFrame(), [&] {
        Note("self");
        host->StopRoutine(self);
        return Wait::NextFrame();
    });
    c = host->StartRoutineAfter(Wait::For(1), Steps("c", {}));
    EXPECT_TRUE(host->IsRoutineRunning(c));
    host->StopRoutine(c);
    host->StopRoutine(c);                // twice: harmless
    host->StopRoutine(RoutineHandle{});  // names none
    for (int i = 0; i < 3; ++i) engine.Step(0.5f);
    EXPECT_EQ(TakeTrace(), (Lines{"a", "self", "a", "a"}));
    EXPECT_TRUE(host->IsRoutineRunning(a));
    EXPECT_FALSE(host->IsRoutineRunning(b));
    EXPECT_FALSE(host->IsRoutineRunning(c));
    EXPECT_FALSE(host->IsRoutineRunning(self));
    host->StopAllRoutines();
    engine.Step(0.5f);
    EXPECT_EQ(TakeTrace(), Lines{});
    EXPECT_FALSE(host->IsRoutineRunning(a));
}

TEST_F(RoutineFixture, RoutinesDieWithTheirHostAndSurviveThrowingNeighbours) {
    Node* blinker = host->CreateChild("blinker");
    Node* doomed = host->CreateChild("doomed");
    Node* self = host->CreateChild("self");
    const RoutineHandle hb = blinker->StartRoutineAfter(Wait::For(0.2f), Steps("blinker", {}));
    const RoutineHandle hd = doomed->StartRoutineAfter(Wait::NextFrame(), Steps("doomed", {}));
    // A step that destroys its own host: the routine ends and nothing is touched after the free.
    const RoutineHandle hs = self->StartRoutineAfter(Wait::NextFrame(), [self] {
        Note("self destroys host");
        Destroy(self);
        return Wait::NextFrame();
    });
    int thrown = 0;
    const RoutineHandle ht = host->StartRoutineAfter(Wait::NextFrame(), [&]() -> Wait {
        ++thrown;
        throw std::runtime_error("boom");
    });
    const RoutineHandle ok = host->StartRoutineAfter(Wait::NextFrame(), Steps("ok", {Wait::NextFrame()}));

    // Deactivated and reactivated before the wait ends: still stopped, like a coroutine on a deactivated
    // object.
    blinker->SetActive(false);
    blinker->SetActive(true);
    Destroy(doomed);
    LogCapture cap;
    engine.Step(0.1f);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(TakeTrace(), (Lines{"self destroys host", "ok@1", "ok@2"}));
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains("routine on 'Host': boom"));
    for (RoutineHandle h : {hb, hd, hs, ht, ok}) EXPECT_FALSE(engine.IsRoutineRunning(h));

    // An inactive host refuses to start one (logged, empty handle, the step never runs).
    blinker->SetActive(false);
    const RoutineHandle refused = blinker->StartRoutine(Steps("refused", {}));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(cap.Contains("StartRoutine: the host 'Host/blinker' is inactive"));
    EXPECT_EQ(TakeTrace(), Lines{});
}

}  // namespace
}  // namespace eng
