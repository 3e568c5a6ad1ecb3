// Delays, repeats, counted ticks and single waits, run through the engine's frame loop on the fake clock.
#include <string>
#include <vector>

#include "ToolScene.h"
#include "engine/core/Node.h"
#include "framework/tools/Tool.h"

namespace tooltest {
namespace {

Tool& tool() {
    return Tool::instance();
}

using TimersTest = ToolTest;

TEST_F(TimersTest, DelayRunsAfterItsTimeNeverInsideTheCall) {
    std::vector<long> fired;
    const long start = now();
    tool().Delay(0, [&] { fired.push_back(now() - start); });
    tool().Delay(0.5f, [&] { fired.push_back(now() - start); });
    EXPECT_TRUE(fired.empty());
    h.Step();
    EXPECT_EQ(fired, std::vector<long>{1});  // a 0 s delay: the next tween update
    h.RunSeconds(1);
    EXPECT_EQ(fired, (std::vector<long>{1, 32}));
}

TEST_F(TimersTest, AKilledOrUnlinkedDelayNeverRuns) {
    int runs = 0;
    eng::Tween killed = tool().Delay(0.2f, [&] { ++runs; });
    eng::Node* panel = canvas()->CreateChild("panel");
    tool().Delay(
        0.2f, [&] { ++runs; }, panel);
    h.Step(3);
    killed.Kill();
    eng::Destroy(panel);
    h.RunSeconds(1);
    EXPECT_EQ(runs, 0);
}

TEST_F(TimersTest, RepeatRunsAtTheEndOfEveryLoopUntilItsLinkDies) {
    std::vector<long> counted, endless;
    const long start = now();
    tool().DelayRepeat(
        0.25f, [&] { counted.push_back(now() - start); }, 3);
    eng::Node* owner = canvas()->CreateChild("owner");
    tool().DelayRepeat(
        0.5f, [&] { endless.push_back(now() - start); }, -1, owner);
    h.RunSeconds(2);
    EXPECT_EQ(counted, (std::vector<long>{16, 32, 48}));
    EXPECT_EQ(endless, (std::vector<long>{32, 64, 96, 128}));
    eng::Destroy(owner);
    h.RunSeconds(2);
    EXPECT_EQ(endless.size(), 4u);
}

// One counted-tick case: the frames (from the start) at which updates and the end action ran.
struct TickCase {
    const char* name;
    int totalTime;
    float interval;
    std::vector<long> updates;
    std::vector<long> ends;
    bool runningAfter;
};

class CountedTicks : public ToolTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(CountedTicks, FollowTheTickRules) {
    const TickCase& c = GetParam();
    std::vector<long> updates, ends;
    std::vector<std::string> order;
    const long start = now();
    eng::RoutineHandle r = host()->StartRoutine(tool().StartTimeDown(
        c.totalTime, c.interval,
        [&] {
            updates.push_back(now() - start);
            order.push_back("u");
        },
        [&] {
            ends.push_back(now() - start);
            order.push_back("e");
        }));
    EXPECT_TRUE(updates.empty());  // starting only arms the first wait
    h.RunSeconds(4.5);
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(host()->IsRoutineRunning(r), c.runningAfter);
    if (!ends.empty()) {
        EXPECT_EQ(order.back(), "e");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tool, CountedTicks,
    ::testing::Values(
        // u at 1, 2 and 3 s, e right after the third u, then the routine ends.
        TickCase{"three", 3, 1, {64, 128, 192}, {192}, false}, TickCase{"one", 1, 0.5f, {32}, {32}, false},
        TickCase{"zero", 0, 1, {}, {}, false}, TickCase{"negative", -5, 1, {}, {}, false},
        // Endless: the first update after one interval, and it never ends.
        TickCase{"endless", -1, 2, {128, 256}, {}, true}),
    [](const ::testing::TestParamInfo<TickCase>& i) { return std::string(i.param.name); });

TEST_F(TimersTest, EachWaitStartsAfterThePreviousTicksActions) {
    // A tick that takes a long frame pushes the next tick back by as much.
    std::vector<long> ticks;
    const long start = now();
    host()->StartRoutine(tool().StartTimeDown(
        3, 0.25f, [&] { ticks.push_back(now() - start); }, nullptr));
    h.RunSeconds(0.25);
    h.engine().Step(0.5f);  // one long frame right after the first tick: the second wait ends inside it
    h.RunSeconds(1);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0], 16);
    EXPECT_EQ(ticks[1], 16 + 32);       // the frame that ended the 0.25 s wait
    EXPECT_EQ(ticks[2], 16 + 32 + 16);  // 0.25 s after that tick, not after the wait's planned end
}

TEST_F(TimersTest, AStoppedRoutineRunsNoFurtherTickNorItsEnd) {
    int updates = 0, ends = 0;
    eng::RoutineHandle r = host()->StartRoutine(tool().StartTimeDown(
        5, 1, [&] { ++updates; }, [&] { ++ends; }));
    h.RunSeconds(2.5);
    ASSERT_EQ(updates, 2);
    host()->StopRoutine(r);
    h.RunSeconds(5);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ends, 0);
}

TEST_F(TimersTest, RoutinesTiedToADestroyedNodeCallNothing) {
    int calls = 0;
    eng::Node* panel = canvas()->CreateChild("panel");
    host()->StartRoutine(tool().StartTimeDown(
        3, 0.5f, [&] { ++calls; }, [&] { ++calls; }, panel));
    host()->StartRoutine(tool().Timerdown(
        0.75f, [&] { ++calls; }, panel));
    h.RunSeconds(0.6);
    ASSERT_EQ(calls, 1);
    eng::Destroy(panel);
    h.RunSeconds(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimersTest, TimerdownWaitsOnceThenEnds) {
    std::vector<long> fired;
    const long start = now();
    eng::RoutineHandle r =
        host()->StartRoutine(tool().Timerdown(0.5f, [&] { fired.push_back(now() - start); }));
    h.RunSeconds(2);
    EXPECT_EQ(fired, std::vector<long>{32});
    EXPECT_FALSE(host()->IsRoutineRunning(r));
}

}  // namespace
}  // namespace tooltest
