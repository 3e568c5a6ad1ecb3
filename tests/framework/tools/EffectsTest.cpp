// The punch, the prompt's rise and fade, the light-ray spin and the collect flight.
#include <cmath>
#include <vector>

#include "ToolScene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/tools/Tool.h"

namespace tooltest {
namespace {

Tool& tool() {
    return Tool::instance();
}

using EffectsTest = ToolTest;

TEST_F(EffectsTest, PunchGrowsThenReturnsAndRestartsFromOne) {
    eng::Node* n = target();
    tool().ScaleWarn(n, 1.3f, 0.25f);
    h.RunSeconds(0.25);
    EXPECT_NEAR(n->localScale.x, 1.3f, 1e-4);
    h.RunSeconds(0.125);
    const float returning = n->localScale.x;
    EXPECT_LT(returning, 1.3f);
    EXPECT_GT(returning, 1.0f);
    // A second punch mid-way starts again from 1, not from where the first one was.
    tool().ScaleWarn(n, 1.3f, 0.25f);
    EXPECT_FLOAT_EQ(n->localScale.x, 1.0f);
    h.RunSeconds(0.25);
    EXPECT_NEAR(n->localScale.x, 1.3f, 1e-4);
    h.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(n->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(n->localScale.z, 1.0f);
}

TEST_F(EffectsTest, WarningRisesFadesAfterTheMoveAndPutsItselfBack) {
    eng::Node* banner = canvas()->CreateChild("banner");
    auto* cg = banner->AddComponent<eng::CanvasGroup>();
    cg->alpha = 0.2f;
    int done = 0;
    tool().Warning(
        cg, [&] { ++done; }, 0, 300, 2);
    EXPECT_FLOAT_EQ(cg->alpha, 1);
    h.RunSeconds(2);
    EXPECT_NEAR(banner->localPosition().y, 300, 1e-3);
    EXPECT_FLOAT_EQ(cg->alpha, 1);  // the fade only begins when the move ends
    h.RunSeconds(0.15);
    EXPECT_NEAR(cg->alpha, 0.25f, 0.05f);  // half-way with the default ease-out
    EXPECT_EQ(done, 0);
    h.RunSeconds(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(cg->alpha, 0);
    EXPECT_NEAR(banner->localPosition().y, 0, 1e-4);

    // A new warning while one runs drops the old one: its action never comes.
    tool().Warning(
        cg, [&] { done += 10; }, 0, 300, 2);
    h.RunSeconds(1);
    tool().Warning(
        cg, [&] { done += 100; }, 50, 300, 1);
    EXPECT_NEAR(banner->localPosition().y, 50, 1e-4);
    h.RunSeconds(3);
    EXPECT_EQ(done, 101);
}

struct SpinCase {
    float time;
    bool clockwise;
    float angleAfterQuarter;  // 1.25 s: a quarter turn whatever `time` says
};

class Spin : public ToolTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spin, TakesFiveSecondsPerTurnForever) {
    eng::Node* ray = target();
    ray->localRotation = 33;
    tool().Rorate(ray, GetParam().time, GetParam().clockwise);
    EXPECT_FLOAT_EQ(ray->localRotation, 0);
    h.RunSeconds(1.25);
    EXPECT_NEAR(ray->localRotation, GetParam().angleAfterQuarter, 0.01);
    h.RunSeconds(5 * 20);  // still turning, loop after loop
    EXPECT_NEAR(ray->localRotation, GetParam().angleAfterQuarter, 0.05);
    // A punch on the same node ends the spin.
    tool().ScaleWarn(ray, 1.15f, 0.15f);
    const float stopped = ray->localRotation;
    h.RunSeconds(1);
    EXPECT_FLOAT_EQ(ray->localRotation, stopped);
}

INSTANTIATE_TEST_SUITE_P(Tool, Spin, ::testing::Values(SpinCase{5, true, -90}, SpinCase{2, false, 90}));

class CollectTest : public ToolTest {
  protected:
    std::vector<eng::Image*> Icons(int n) {
        std::vector<eng::Image*> out;
        for (int i = 0; i < n; ++i) {
            eng::Node* icon = canvas()->CreateChild("icon");
            icon->anchoredPosition = {-200.f + 40 * i, -300};
            out.push_back(icon->AddComponent<eng::Image>());
        }
        return out;
    }
};

TEST_F(CollectTest, PunchComesWithTheFirstArrivalAndTheActionWithTheLast) {
    std::vector<eng::Image*> icons = Icons(6);
    const eng::Vec3 goal = target()->position();
    int done = 0;
    float scaleAtDone = 0;
    tool().Collect(icons, target(), 0.5f, [&] {
        ++done;
        scaleAtDone = target()->localScale.x;
    });
    float maxTargetScale = 1;
    long firstArrival = -1;
    const long start = now();
    for (int f = 0; f < 64 && done == 0; ++f) {
        h.Step();
        bool anyArrived = false;
        for (eng::Image* img : icons)
            if (std::fabs(img->node()->position().x - goal.x) < 1e-4f &&
                std::fabs(img->node()->position().y - goal.y) < 1e-4f)
                anyArrived = true;
        if (anyArrived && firstArrival < 0) firstArrival = now() - start;
        if (firstArrival < 0) {
            EXPECT_FLOAT_EQ(target()->localScale.x, 1) << "punched before any arrival";
        }
        maxTargetScale = std::max(maxTargetScale, target()->localScale.x);
    }
    ASSERT_EQ(done, 1);
    EXPECT_GE(firstArrival, 10);   // no flight is shorter than time / 3
    EXPECT_LE(now() - start, 32);  // none longer than time
    EXPECT_GT(maxTargetScale, 1.0f);
    EXPECT_GT(scaleAtDone, 0.f);
    for (eng::Image* img : icons) {
        EXPECT_NEAR(img->node()->position().x, goal.x, 1e-4);
        EXPECT_NEAR(img->node()->localScale.x, 0, 1e-4);  // shrunk away on arrival
    }
    h.RunSeconds(1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(target()->localScale.x, 1);  // the punch went back
}

TEST_F(CollectTest, AnEmptyListStartsNothing) {
    int done = 0;
    tool().Collect({}, target(), 0.5f, [&] { ++done; });
    h.RunSeconds(1);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(target()->localScale.x, 1);
}

}  // namespace
}  // namespace tooltest
