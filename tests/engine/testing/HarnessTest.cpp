/*
 * Tests the harness itself: it boots a small demo scene, drives it with taps, drags, frames and
 * restarts, and checks what the scene's components wrote into an Observed record. The record
 * belongs to the test and is reached by pointer or reference, so it has to outlive each Harness
 * that uses it. Tests about failures run a whole Harness inside a gtest macro that expects the
 * failure, because some errors are reported only when the harness is destroyed.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/Services.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HarnessError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// What the demo scene reports back to the test.
struct Observed {
    int clicks = 0;
    int boots = 0;
    int quits = 0;
    // In order of arrival: true for going away, false for coming back.
    std::vector<bool> pauses;
    int beginDrags = 0, drags = 0, endDrags = 0, dragClicks = 0;
    // Screen position of the release, comparable with TapProbe::ScreenCentre.
    Vec2 dragEnd;
};

// Passes the app's life-cycle calls on to the test.
class Recorder : public Component {
  public:
    explicit Recorder(Observed* o) : seen(o) {}
    // Not owned. The component writes through it for as long as its engine runs.
    Observed* seen;
    void Start() override {
        ++seen->boots;
        // Counts starts a second time in the save. Unlike the record, this number must pass
        // through the store, so it reaches 2 only if the second run can read what the first one
        // wrote.
        PrefStore::Current().SetInt("boots", PrefStore::Current().GetInt("boots") + 1);
    }
    void OnApplicationPause(bool paused) override { seen->pauses.push_back(paused); }
    void OnApplicationQuit() override { ++seen->quits; }
};

// Handles clicks besides drags, so that a click wrongly sent at the end of a drag would be
// counted.
class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IPointerClickHandler {
  public:
    explicit DragRecorder(Observed* o) : seen(o) {}
    Observed* seen;
    void OnBeginDrag(PointerEventData&) override { ++seen->beginDrags; }
    void OnDrag(PointerEventData&) override { ++seen->drags; }
    void OnEndDrag(PointerEventData& e) override {
        ++seen->endDrags;
        seen->dragEnd = e.position;
    }
    void OnPointerClick(PointerEventData&) override { ++seen->dragClicks; }
};

// The Image gives the node something for a tap to hit. A size of {0, 0} suits callers that stretch
// the anchors afterwards, as the node then fills its parent.
Node* Box(Node* parent, const char* name, Vec2 at, Vec2 size) {
    Node* n = parent->CreateChild(name);
    n->anchoredPosition = at;
    n->sizeDelta = size;
    n->AddComponent<Image>();
    return n;
}

// Canvas
//   bg          full-screen image, takes taps but handles none
//   panel
//     btn       button, with a label on it
//       label
//     dragSource
//   overlay     full-screen image on top, inactive until a test shows it
Harness::Boot DemoBoot(Observed& seen) {
    // The harness runs this function again on Restart, so the whole scene is built inside it and
    // nothing is kept from the first run except the record.
    return [&seen](Engine& engine) {
        engine.RegisterScene(0, "demo", [&seen](Scene& s) {
            Node* canvas = s.CreateNode("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<CanvasScaler>();
            canvas->AddComponent<Recorder>(&seen);
            Node* bg = Box(canvas, "bg", {0, 0}, {0, 0});
            bg->anchorMin = {0, 0};
            bg->anchorMax = {1, 1};
            Node* panel = canvas->CreateChild("panel");
            panel->sizeDelta = {1080, 1920};
            Node* btn = Box(panel, "btn", {0, -300}, {300, 120});
            btn->AddComponent<Button>()->onClick.AddListener([&seen] { ++seen.clicks; });
            Node* label = btn->CreateChild("label");
            label->sizeDelta = {200, 60};
            label->AddComponent<Text>()->text = "升级";
            Box(panel, "dragSource", {0, 400}, {200, 200})->AddComponent<DragRecorder>(&seen);
            // Active and tappable in itself, but 2000 units to the side of a panel 1080 wide, so
            // its place is the only reason to refuse a tap.
            Box(panel, "offscreen", {2000, 0}, {100, 100});
            Node* overlay = Box(canvas, "overlay", {0, 0}, {0, 0});
            overlay->anchorMin = {0, 0};
            overlay->anchorMax = {1, 1};
            // Left active, it would cover the button and block the taps of the other tests.
            overlay->SetActive(false);
        });
        engine.LoadScene(0);
    };
}

class HarnessTest : public ::testing::Test {
  protected:
    // gtest makes a new fixture for each test, so counts start at 0, and as a member this outlives
    // a Harness local to the test body.
    Observed seen;
};

TEST_F(HarnessTest, TapsReachTheButtonThroughTheRaycaster) {
    Harness h(DemoBoot(seen));
    h.Step();
    const TapResult onButton = h.Tap("Canvas/panel/btn");
    ASSERT_TRUE(onButton) << onButton.message;
    EXPECT_EQ(seen.clicks, 1);
    EXPECT_TRUE(h.Tap("Canvas/panel/btn"));
    EXPECT_EQ(seen.clicks, 2);
    // The label on the button is part of it: a tap aimed there is fine and reaches the button.
    const TapResult onLabel = h.Tap("Canvas/panel/btn/label");
    EXPECT_TRUE(onLabel) << onLabel.message;
    // The label has no click handler, so the click goes up to the nearest ancestor that has one,
    // the button.
    EXPECT_EQ(onLabel.handler.get(), h.Find("Canvas/panel/btn"));
    EXPECT_EQ(seen.clicks, 3);
    // Aims by coordinates alone, at the point the last tap used, and must reach the same button.
    h.TapXY(onLabel.screenPoint.x, onLabel.screenPoint.y);
    EXPECT_EQ(seen.clicks, 4);
    EXPECT_EQ(h.Text("Canvas/panel/btn/label"), "升级");
}

TEST_F(HarnessTest, ATapOnACoveredNodeIsRefusedAndNamesTheCover) {
    Harness h(DemoBoot(seen));
    h.Find("Canvas/overlay")->SetActive(true);
    h.Step();
    // Kept to show later that a refused tap leaves the game's time untouched.
    const int64_t frames = h.engine().frameCount();

    const TapResult r = h.Tap("Canvas/panel/btn");
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("\"Canvas/overlay\""), std::string::npos) << r.message;
    EXPECT_EQ(r.hit.get(), h.Find("Canvas/overlay"));
    EXPECT_EQ(seen.clicks, 0);
    EXPECT_EQ(h.engine().frameCount(), frames) << "a refused tap runs no frame";

    // TapOrFail must do two things: record a failure that names the cover, and throw to stop the
    // test. The outer macro wants exactly one failure, so if nothing were thrown, EXPECT_THROW
    // would add a second and the check would fail.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(h.TapOrFail("Canvas/panel/btn"), HarnessError), "Canvas/overlay");
    EXPECT_EQ(seen.clicks, 0);

    // The same tap works once the overlay is gone, so the cover was the only thing in its way.
    h.Find("Canvas/overlay")->SetActive(false);
    h.TapOrFail("Canvas/panel/btn");
    EXPECT_EQ(seen.clicks, 1);
}

TEST_F(HarnessTest, NodesThatCannotBeSeenCannotBeTapped) {
    Harness h(DemoBoot(seen));
    h.Step();
    // At scale 0 the button is hidden: the finger lands on the background behind it.
    h.Find("Canvas/panel/btn")->localScale = {0, 0, 1};
    const TapResult scaled = h.Tap("Canvas/panel/btn");
    EXPECT_FALSE(scaled);
    EXPECT_NE(scaled.message.find("\"Canvas/bg\""), std::string::npos) << scaled.message;
    // One axis at 0 is enough to leave no area to tap.
    h.Find("Canvas/panel/btn")->localScale = {1, 0, 1};
    EXPECT_FALSE(h.Tap("Canvas/panel/btn"));

    struct Case {
        const char* path;
        const char* reason;
    };
    h.Find("Canvas/panel/dragSource")->SetActive(false);
    const Case cases[] = {
        {"Canvas/panel/nothing", "no node has this path"},
        {"Canvas/panel/dragSource", "not active"},
        {"Canvas/panel/offscreen", "off the screen"},
    };
    for (const Case& c : cases) {
        const TapResult r = h.Tap(c.path);
        EXPECT_FALSE(r) << c.path;
        // Each refusal has to give its own reason, so a test that fails on a tap tells what to
        // look at.
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
    }
    EXPECT_EQ(seen.clicks, 0);
}

TEST_F(HarnessTest, DragMovesFromOneNodeToAnotherWithoutAClick) {
    Harness h(DemoBoot(seen));
    h.Step();
    const TapResult r = h.Drag("Canvas/panel/dragSource", "Canvas/panel/btn");
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(seen.beginDrags, 1);
    // The number of moves depends on how the harness splits the path, so only a minimum is
    // checked, while begin and end must come exactly once.
    EXPECT_GE(seen.drags, 1);
    EXPECT_EQ(seen.endDrags, 1);
    EXPECT_EQ(seen.dragClicks, 0);
    EXPECT_EQ(seen.clicks, 0) << "the release over the button after a drag is no click";
    const Vec2 btnCentre = TapProbe::ScreenCentre(*h.Find("Canvas/panel/btn"));
    EXPECT_NEAR(seen.dragEnd.x, btnCentre.x, 0.5f);
    EXPECT_NEAR(seen.dragEnd.y, btnCentre.y, 0.5f);
}

TEST_F(HarnessTest, TimeRunsWithFramesAndJumpsWhileAway) {
    Harness h(DemoBoot(seen));
    const int64_t start = h.clock().UtcSeconds();
    h.RunSeconds(1.0);
    // The default is 60 frames a second, and the wall clock moves along with the frames.
    EXPECT_EQ(h.engine().frameCount(), 60);
    EXPECT_EQ(h.clock().UtcSeconds(), start + 1);
    EXPECT_NEAR(h.engine().time(), 1.0, 1e-4);

    // The clock jumps by the full hour, to 3601 seconds after the start, with one pause and one
    // resume, while the engine's own time stays at 1.
    h.Away(3600);
    EXPECT_EQ(h.clock().UtcSeconds(), start + 1 + 3600);
    EXPECT_EQ(seen.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(h.engine().paused());
    EXPECT_NEAR(h.engine().time(), 1.0, 1e-4) << "time away is not game time";
}

TEST_F(HarnessTest, BootInstallsTheFakeWorldAndTeardownRemovesIt) {
    HarnessOptions o;
    o.screenWidth = 720;
    o.screenHeight = 1280;
    o.dpi = 320;
    o.language = SystemLanguage::ChineseTraditional;
    o.clockStart = {2026, 3, 4, 5, 6, 7};
    o.seed = 42;
    // Declared outside the block to compare the draw with one from a second harness.
    int firstDraw = 0;
    {
        Harness h(DemoBoot(seen), o);
        EXPECT_EQ(Screen::width(), 720);
        EXPECT_EQ(Screen::height(), 1280);
        EXPECT_EQ(Device::systemLanguage(), SystemLanguage::ChineseTraditional);
        EXPECT_EQ(Clock::Current().LocalNow(), (DateTime{2026, 3, 4, 5, 6, 7}));
        EXPECT_EQ(&PrefStore::Current(), &h.store());
        // The cast brings both sides to the interface type, so the same object is compared by the
        // same address.
        EXPECT_EQ(&Services::Analytics(), static_cast<IAnalytics*>(&h.analytics()));
        firstDraw = Random::Range(0, 1000000);
    }
    // Back at the default width and not the 720 of the options.
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_FALSE(PrefStore::HasCurrent());
    EXPECT_FALSE(Services::HasAds());
    EXPECT_FALSE(Engine::HasCurrent());
    // Unlike the store and the engine, a clock can still be asked for after teardown.
    EXPECT_NE(&Clock::Current(), nullptr);
    Harness again(DemoBoot(seen), o);
    EXPECT_EQ(Random::Range(0, 1000000), firstDraw) << "the same seed gives the same draws";
}

TEST_F(HarnessTest, RestartQuitsAndBootsAgainOnTheSameSave) {
    const fs::path dir = fs::path(IDLE_BINARY_DIR) / "test-tmp" / "HarnessRestart";
    // A save left by an earlier run would make the boot count start above 0.
    fs::remove_all(dir);
    HarnessOptions o;
    o.savePath = (dir / "save.db").string();
    {
        Harness h(DemoBoot(seen), o);
        h.Step();
        // The first run saved 1. The second reads it and writes 2, but only in the Step after the
        // restart, because the count is made in Start.
        h.Restart();
        EXPECT_EQ(seen.quits, 1);
        EXPECT_EQ(seen.pauses, (std::vector<bool>{true})) << "closing the game pauses it first";
        h.Step();
        EXPECT_EQ(seen.boots, 2);
        EXPECT_EQ(h.store().GetInt("boots"), 2) << "the second run reads what the first one saved";
    }
    {
        // The in-memory store survives a restart as well.
        Observed other;
        // No save path is given here, so the store lives in memory and has to be carried over the
        // restart by the harness.
        Harness h(DemoBoot(other));
        h.Step();
        h.Restart();
        h.Step();
        EXPECT_EQ(h.store().GetInt("boots"), 2);
    }
    // Both harnesses are gone by now, so the save file is no longer in use when its folder is
    // removed.
    fs::remove_all(dir);
}

// Nothing in the first block asks about errors: the harness reports the logged one when it is
// destroyed at the block's end.
TEST_F(HarnessTest, UnexpectedErrorsFailTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h(DemoBoot(seen));
            log::Error("the gold went negative");
        },
        "the gold went negative");

    // An exception in game code is caught by the engine, logged, and so fails the test too.
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h(DemoBoot(seen));
            h.Find("Canvas/panel/btn")->GetComponent<Button>()->onClick.AddListener([] {
                throw std::runtime_error("click handler blew up");
            });
            h.Step();
            h.Tap("Canvas/panel/btn");
            EXPECT_FALSE(h.CheckNoErrors());
        },
        "click handler blew up");

    EXPECT_NONFATAL_FAILURE(
        {
            Harness h(DemoBoot(seen));
            (void)h.Text("Canvas/nothing");
        },
        "no node has this path");
}

TEST_F(HarnessTest, AnnouncedErrorsPassAndMustHappen) {
    {
        Harness h(DemoBoot(seen));
        // The text is matched as a part of the message and one announcement covers several errors,
        // here those for x and y.
        h.ExpectErrors("missing template");
        log::Error("missing template \"Prefab/x\"");
        log::Error("missing template \"Prefab/y\"");
        EXPECT_TRUE(h.CheckNoErrors());
    }
    // An announcement that nothing fulfils is a failure as well, found when the harness is
    // destroyed, so an outdated expectation cannot stay unnoticed.
    EXPECT_NONFATAL_FAILURE(
        {
            Harness h(DemoBoot(seen));
            h.ExpectErrors("missing template");
        },
        "was expected, but none was logged");
}

}  // namespace
}  // namespace eng
