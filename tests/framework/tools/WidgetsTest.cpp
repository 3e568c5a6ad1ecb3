// The press effect, the frame animation and the frame counter.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ToolScene.h"
#include "engine/base/Clock.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "framework/foundations/LocalData.h"
#include "framework/tools/Btn.h"
#include "framework/tools/FrameAnim.h"
#include "framework/tools/ShowFps.h"

namespace tooltest {
namespace {

// ---- Btn ----

class BtnTest : public ToolTest {
  protected:
    // The Button and the three children are in place before Btn is attached, because its fields
    // refer to the children by name and its btn field must end up pointing at that Button.
    void SetUp() override {
        Btn::Register();
        node = canvas()->CreateChild("upBtn");
        node->sizeDelta = {300, 120};
        node->AddComponent<eng::Image>();
        button = node->AddComponent<eng::Button>();
        icon = node->CreateChild("icon");
        icon->anchoredPosition = {-80, 10};
        label = node->CreateChild("label");
        label->anchoredPosition = {40, 12};
        base = node->CreateChild("base");
        base->anchoredPosition = {0, -20};
        base->sizeDelta = {300, 80};
        // Taken before Btn is attached: attaching moves the pivot, and later there would be no
        // untouched corners to compare with.
        baseCornersBefore = base->GetWorldCorners();
        // "array" lists the parts that sink, "bottom" the base that gets shorter, and "dis" is the
        // distance of both, 8 units here.
        auto c = eng::ComponentRegistry::Create(
            "Btn", nlohmann::json{{"array", {"icon", "label"}}, {"bottom", "base"}, {"dis", 8}});
        // The component moves into the node; btn is only a plain pointer for the tests to use.
        btn = static_cast<Btn*>(node->AttachComponent(std::move(c)));
    }
    void Down() { btn->OnPointerDown(ev); }
    void Up() { btn->OnPointerUp(ev); }

    eng::Node *node = nullptr, *icon = nullptr, *label = nullptr, *base = nullptr;
    eng::Button* button = nullptr;
    Btn* btn = nullptr;
    eng::PointerEventData ev;
    std::array<eng::Vec3, 4> baseCornersBefore;
};

TEST_F(BtnTest, TheBaseKeepsItsPlaceWithItsFootAsPivot) {
    EXPECT_EQ(btn->btn, button);
    // With the pivot at the foot, a change of sizeDelta.y moves only the top edge.
    EXPECT_FLOAT_EQ(base->pivot.y, 0);
    const auto after = base->GetWorldCorners();
    // Moving a pivot alone would shift the rectangle, so the position has to make up for it; the
    // tolerance covers float rounding in that sum.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, baseCornersBefore[i].x, 1e-5);
        EXPECT_NEAR(after[i].y, baseCornersBefore[i].y, 1e-5);
    }
}

TEST_F(BtnTest, PressSinksThePartsAndShortensTheBaseReleaseRestores) {
    const float foot = base->GetWorldCorners()[0].y;
    Down();
    // Each part sinks by 8 from its own rest height: 10 - 8 = 2 for the icon, 12 - 8 = 4 for the
    // label. The x values stay.
    EXPECT_FLOAT_EQ(icon->anchoredPosition.y, 2);
    EXPECT_FLOAT_EQ(label->anchoredPosition.y, 4);
    EXPECT_FLOAT_EQ(label->anchoredPosition.x, 40);
    // 80 - 8 = 72, while the width is left alone.
    EXPECT_FLOAT_EQ(base->sizeDelta.y, 72);
    EXPECT_FLOAT_EQ(base->sizeDelta.x, 300);
    EXPECT_NEAR(base->GetWorldCorners()[0].y, foot, 1e-5);  // shorter from the top
    Up();
    EXPECT_FLOAT_EQ(icon->anchoredPosition.y, 10);
    EXPECT_FLOAT_EQ(base->sizeDelta.y, 80);
}

TEST_F(BtnTest, TurningNonInteractableWhileHeldKeepsItPressed) {
    Down();
    button->interactable = false;
    // The release is ignored while the button is not interactable, so the parts stay down.
    Up();
    EXPECT_FLOAT_EQ(icon->anchoredPosition.y, 2);
    // A press that was not ignored could sink the icon again, to 2 - 8 = -6.
    Down();  // ignored too
    EXPECT_FLOAT_EQ(icon->anchoredPosition.y, 2);
    button->interactable = true;
    // The parts are still sunk when this press arrives. If it took off 8 more and the release gave
    // only 8 back, the icon would end at 2 instead of 10.
    Down();
    Up();
    EXPECT_FLOAT_EQ(icon->anchoredPosition.y, 10);
    EXPECT_FLOAT_EQ(base->sizeDelta.y, 80);
}

TEST(BtnTemplateTest, AMistypedFieldIsRefused) {
    Btn::Register();
    // The key is "dist" where the field is "dis"; an unknown key throws instead of leaving the
    // field silently at its default.
    EXPECT_THROW(eng::ComponentRegistry::Create("Btn", nlohmann::json{{"dist", 8}}), eng::ResourceError);
}

// ---- FrameAnim ----

class FrameAnimTest : public ToolTest {
  protected:
    void SetUp() override {
        flash = canvas()->CreateChild("flash");
        image = flash->AddComponent<eng::Image>();
        // Hidden before FrameAnim is added, so that a play begins when a test calls
        // SetActive(true), after the frames and settings are in place.
        flash->SetActive(false);
        anim = flash->AddComponent<FrameAnim>();
        // Five separate Sprite objects, since Shown() tells the pictures apart by pointer and not
        // by name.
        for (int i = 0; i < 5; ++i) {
            auto s = std::make_shared<eng::Sprite>();
            s->name = "hit_" + std::to_string(i);
            anim->frames.push_back(s);
        }
    }
    int Shown() const {
        for (int i = 0; i < 5; ++i)
            if (image->sprite == anim->frames[i]) return i;
        // The image shows none of the frames.
        return -1;
    }
    // Plays until the object hides (or `frames` frames pass); the frame number of every change of picture,
    // and of the hiding (as frame index 5).
    std::vector<std::pair<long, int>> Play(int frames) {
        std::vector<std::pair<long, int>> seen;
        const long start = now();
        int last = Shown();
        seen.push_back({0, last});
        for (int f = 0; f < frames; ++f) {
            h.Step();
            // Checked before the picture, so the frame that hides the object is logged once, as 5,
            // and ends the recording.
            if (!flash->activeSelf()) {
                seen.push_back({now() - start, 5});
                break;
            }
            // The assignment inside the braces also updates last, so a picture is logged only when
            // it changes.
            if (Shown() != last) seen.push_back({now() - start, last = Shown()});
        }
        return seen;
    }
    eng::Node* flash = nullptr;
    eng::Image* image = nullptr;
    FrameAnim* anim = nullptr;
};

TEST_F(FrameAnimTest, AOneShotPlayStepsAtItsRateAndHidesAtTheEnd) {
    // More than one step's time passes before the play starts, and the expected list has the first
    // step on frame 1, not on frame 5.
    h.RunSeconds(10);  // long after any earlier play
    flash->SetActive(true);
    EXPECT_EQ(Shown(), 0);
    // 1/15 s is 4.3 frames of 1/64 s: a step comes every fifth frame after the first.
    const std::vector<std::pair<long, int>> expected{{0, 0}, {1, 1}, {6, 2}, {11, 3}, {16, 4}, {21, 5}};
    EXPECT_EQ(Play(40), expected);
    // Running past the end hides the object but leaves the index on the last valid frame.
    EXPECT_EQ(anim->currentFrameIndex, 4);
}

TEST_F(FrameAnimTest, FreezeKeepsTheLastFrameAndLoopWrapsAround) {
    anim->freezeLastFrame = true;
    h.RunSeconds(1);
    flash->SetActive(true);
    // Nothing hides the object here, so all 40 frames are played, well past the end at frame 21.
    Play(40);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(Shown(), 4);

    // freezeLastFrame is still set, so this also shows that loop wins over it.
    anim->loop = true;
    flash->SetActive(false);
    h.RunSeconds(1);
    flash->SetActive(true);
    h.Step(21);  // frames 1..4, then 0 again
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(Shown(), 0);
    // Steps fall on frames 1, 6, 11, 16 and 21, so the next one is on frame 26.
    h.Step(5);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(FrameAnimTest, ANegativeRateOnlyStartsOnTheLastFrame) {
    anim->framerate = -15;
    h.RunSeconds(1);
    flash->SetActive(true);
    // The sign picks only the starting picture. The next step goes from 4 to 5, and without loop
    // or freeze that hides the object.
    EXPECT_EQ(Shown(), 4);
    h.Step();
    EXPECT_FALSE(flash->activeSelf());  // forward from the last frame is past the end
}

TEST_F(FrameAnimTest, TheCurveScalesTheRate) {
    // 1/30 s is 2.13 frames of 1/64 s, so a step has to wait for the third.
    anim->curve = {{0, 2}, {1, 2}};  // twice as fast: 30 frames per second, a step every third frame
    h.RunSeconds(1);
    flash->SetActive(true);
    const std::vector<std::pair<long, int>> expected{{0, 0}, {1, 1}, {4, 2}, {7, 3}, {10, 4}, {13, 5}};
    EXPECT_EQ(Play(40), expected);
    EXPECT_FLOAT_EQ(anim->CurveAt(0.5f), 2);
    // Between the keys the value is linear, 1 + 0.5 * (3 - 1) = 2; outside them it holds the
    // nearest key's value.
    anim->curve = {{0, 1}, {1, 3}};
    EXPECT_FLOAT_EQ(anim->CurveAt(0.5f), 2);
    EXPECT_FLOAT_EQ(anim->CurveAt(-1), 1);
    EXPECT_FLOAT_EQ(anim->CurveAt(2), 3);
}

// ---- ShowFps ----

TEST(ShowFpsFormat, FrameTimeRateAndPlayTime) {
    // The frame time is the window divided by its frames, 1000 / 60 = 16.7 ms, and 3725 s is 1 h,
    // 2 min and 5 s.
    EXPECT_EQ(ShowFps::Format(60, 1.0f, 3725), "16.7ms(60f/s) 01:02:05");
    EXPECT_EQ(ShowFps::Format(30, 1.0f, 0), "33.3ms(30f/s) 00:00:00");
    // Hours neither wrap at 24 nor stop at two digits: 360000 / 3600 = 100.
    EXPECT_EQ(ShowFps::Format(1, 2.0f, 360000), "2000.0ms(1f/s) 100:00:00");
}

using ShowFpsTest = ToolTest;

TEST_F(ShowFpsTest, RedrawsOncePerWindowWithTheSavedPlayTime) {
    LocalData::SetInt("onlineTime", 3600);
    // Logged in 124 s ago by the same clock the engine uses. With the saved 3600 s and the second
    // that passes below, the play time is 3725 s, or 01:02:05.
    eng::DateTime login =
        eng::DateTime::FromTotalSeconds(eng::Clock::Current().LocalNow().TotalSeconds() - 124);
    LocalData::SetTime("loginTime", login);
    auto* fps = canvas()->AddComponent<ShowFps>();
    // 63 / 64 s is one frame short of the one-second window, so nothing has been written yet.
    h.Step(63);
    EXPECT_EQ(fps->strFpsInfo, "");
    h.Step();
    // 64 frames of 1/64 s; the clock moved one more second meanwhile.
    EXPECT_EQ(fps->strFpsInfo, "15.6ms(64f/s) 01:02:05");
    // The counter starts again from 0 for the next window.
    EXPECT_EQ(fps->count, 0);
    EXPECT_EQ(h.Text("Canvas/fpsLabel"), fps->strFpsInfo);
}

}  // namespace
}  // namespace tooltest
