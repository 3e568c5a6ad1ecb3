// The script reader, and the runner on a small scene of its own: a button under an overlay.
#include <gtest/gtest.h>

#include <vector>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

namespace {

using Kind = ScriptAction::Kind;

TEST(Script, ReadsEveryActionAndSkipsComments) {
    // Ten actions come from twelve lines, because the opening comment line and the blank third
    // line yield none.
    const auto a = Script::Parse(
        "# a player's first minute\n"
        "wait 1.5\n"
        "\n"
        "tap Canvas/gamePanel(Clone)/upLvBtn   # level up\n"
        "tapxy 540 960\n"
        "drag Canvas/a Canvas/b\n"
        "pause\nresume\naway 3600\nshot out/a.png\ncheck\nquit\n",
        "s.txt");
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(a[0].x, 1.5);
    EXPECT_EQ(a[1].kind, Kind::Tap);
    EXPECT_EQ(a[1].path, "Canvas/gamePanel(Clone)/upLvBtn");
    EXPECT_EQ(a[1].line, 4);
    EXPECT_EQ(a[2].kind, Kind::TapXY);
    EXPECT_DOUBLE_EQ(a[2].y, 960);
    EXPECT_EQ(a[3].path2, "Canvas/b");
    EXPECT_EQ(a[6].kind, Kind::Away);
    EXPECT_EQ(a[7].path, "out/a.png");
    EXPECT_EQ(a[8].kind, Kind::Check);
    EXPECT_EQ(a[9].kind, Kind::Quit);
}

TEST(Script, ABadLineNamesTheFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait\n", "s.txt:1: wait takes 1 value"},
        {"\n\nwait soon\n", "s.txt:3: \"soon\" is not a number"},
        {"wait -1\n", "negative"},
        {"jump Canvas/x\n", "unknown action \"jump\""},
        {"tap a b\n", "tap takes 1 value"},
    };
    // Each fragment only has to occur somewhere in the message. The first two cases pin the file
    // and line prefix, and the second has two blank lines ahead so that the number must be 3. The
    // others check the reason alone.
    for (auto [text, fragment] : cases) {
        try {
            Script::Parse(text, "s.txt");
            ADD_FAILURE() << "accepted " << text;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

// Frames of a bare engine; pause and away are recorded.
class TestHost final : public ScriptHost {
  public:
    eng::Engine engine_;
    int frames = 0;
    std::vector<std::string> calls;
    bool Frame() override {
        engine_.Step(1.0f / 60);
        ++frames;
        return true;
    }
    bool RunSeconds(double s) override {
        // A part of a frame counts as a whole one: "wait 0.1" gives 6 frames, 0.11 s would give 7,
        // and zero runs none.
        for (int i = 0; i < s * 60; ++i) Frame();
        return true;
    }
    void Pause() override {
        engine_.SetPaused(true);
        calls.push_back("pause");
    }
    void Resume() override {
        engine_.SetPaused(false);
        calls.push_back("resume");
    }
    // Time away is only noted, cut to whole seconds; no frame is stepped for it, which the frame
    // count in the last test relies on.
    void Away(double s) override { calls.push_back("away " + std::to_string(static_cast<int>(s))); }
    bool Shot(const std::string&) override { return true; }
    std::vector<std::string> faults;  // what the next layout check reports
    // The list is handed out again at every check and never emptied, so repeated checks report the
    // same faults.
    std::vector<std::string> LayoutFaults() override { return faults; }
    eng::Engine& engine() override { return engine_; }
};

class ScriptRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The screen state is shared by the whole process, so it is reset before the scene is
        // built and again in TearDown; otherwise one test's screen could leak into the next.
        eng::Screen::Reset();
        host.engine_.Service<eng::EventSystem>();
        host.engine_.RegisterScene(0, "Test", [this](eng::Scene& s) {
            eng::Node* canvas = s.CreateNode("Canvas");
            canvas->AddComponent<eng::Canvas>();
            auto add = [&](const char* name, float x, eng::Node* parent) {
                eng::Node* n = parent->CreateChild(name);
                // Offsets are from the middle of the canvas. "free" at -300 is hit by the point
                // 240 960 in the last test, which puts the middle at x = 540, and its width of 200
                // spans 140 to 340.
                n->anchoredPosition = {x, 0};
                n->sizeDelta = {200, 100};
                n->AddComponent<eng::Image>();
                return n;
            };
            eng::Node* free = add("free", -300, canvas);
            free->AddComponent<eng::Button>()->onClick.AddListener([this] { ++freeClicks; });
            eng::Node* hidden = add("hidden", 300, canvas);
            hidden->AddComponent<eng::Button>()->onClick.AddListener([this] { ++hiddenClicks; });
            eng::Node* overlay = add("overlay", 300, canvas);  // drawn after, so on top of "hidden"
            // This button has no listener: it takes the tap meant for "hidden" without raising any
            // counter.
            overlay->AddComponent<eng::Button>();
            // Two children of one name: a path picks the k-th with "item[k]".
            eng::Node* row = canvas->CreateChild("row");
            // Raised by 500, the row stays clear of the 100 high nodes around y = 0, though its
            // items use the same x offsets.
            row->anchoredPosition = {0, 500};
            for (int i = 0; i < 2; ++i)
                add("item", i == 0 ? -300.0f : 300.0f, row)
                    ->AddComponent<eng::Button>()
                    ->onClick.AddListener([this, i] { itemClicks.push_back(i); });
        });
        host.engine_.LoadScene(0);
        host.Frame();
    }
    void TearDown() override { eng::Screen::Reset(); }
    TestHost host;
    int freeClicks = 0, hiddenClicks = 0;
    std::vector<int> itemClicks;
};

TEST_F(ScriptRunnerTest, ATapOnACoveredNodeStopsWithExitThreeNamingTheLineAndTheTaker) {
    const auto actions =
        Script::Parse("tap Canvas/free\nwait 0.1\ntap Canvas/hidden\ntap Canvas/free\n", "play.txt");
    const ScriptResult r = ScriptRunner(host, "play.txt").Run(actions);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.message.find("play.txt:3"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("Canvas/overlay"), std::string::npos) << r.message;
    EXPECT_EQ(freeClicks, 1) << "the run stopped at line 3";
    EXPECT_EQ(hiddenClicks, 0);
}

TEST_F(ScriptRunnerTest, AMissingPathStopsTheRunToo) {
    const ScriptResult r = ScriptRunner(host, "p").Run(Script::Parse("tap Canvas/nothing\n", "p"));
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.message.find("Canvas/nothing"), std::string::npos) << r.message;
}

TEST_F(ScriptRunnerTest, LayoutFindingsFailTheRunAtItsEndEachNamedOnce) {
    const auto actions = Script::Parse("check\ntap Canvas/free\ncheck\nshot a.png\ntap Canvas/free\n", "p");
    ScriptResult r = ScriptRunner(host, "p").Run(actions);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    host.faults = {"cover: Canvas/a [0,0 .. 1,1]", "fit: Canvas/b [0,0 .. 1,1]"};
    ScriptRunner runner(host, "p");
    runner.checkShots = true;
    r = runner.Run(actions);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.message,
              "p: 2 layout finding(s) not in the allow-list:\n  p:1: cover: Canvas/a [0,0 .. 1,1]\n"
              "  p:1: fit: Canvas/b [0,0 .. 1,1]");
    // Findings are gathered until the end, unlike a failed tap, which stops at once: two taps in
    // each of the two runs.
    EXPECT_EQ(freeClicks, 4) << "both runs played to their end";
}

TEST_F(ScriptRunnerTest, AnIndexedSegmentPicksTheKthChildOfThatName) {
    const auto actions = Script::Parse(
        "tap Canvas/row/item[1]\ntap Canvas/row/item\ntap Canvas/row/item[0]\n"
        "tap Canvas/row/item[2]\n",
        "p");
    const ScriptResult r = ScriptRunner(host, "p").Run(actions);
    EXPECT_EQ(itemClicks, (std::vector<int>{1, 0, 0})) << "a bare name is the first of that name";
    EXPECT_EQ(r.exitCode, 3) << "there is no third item";
    EXPECT_NE(r.message.find("p:4"), std::string::npos) << r.message;
}

TEST_F(ScriptRunnerTest, TapsByPointDragsPausesAndQuit) {
    const auto actions = Script::Parse(
        "tapxy 240 960\npause\nresume\naway 60\ndrag Canvas/free Canvas/overlay\nquit\ntap Canvas/free\n",
        "p");
    // SetUp has already run a frame, so the count is taken as a difference.
    const int before = host.frames;
    const ScriptResult r = ScriptRunner(host, "p").Run(actions);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(freeClicks, 1)
        << "the point tap reached \"free\"; the drag gives no click and quit stops the rest";
    EXPECT_EQ(host.calls, (std::vector<std::string>{"pause", "resume", "away 60"}));
    // The whole script costs three frames on top of the drag's moves. Pause, resume and away must
    // add none.
    EXPECT_EQ(host.frames - before, 1 + 1 + ScriptRunner::kDragMoves + 1);
}

}  // namespace
