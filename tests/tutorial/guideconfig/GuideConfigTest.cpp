// The tutorial's step machine and script played through the real game: where a stored step resumes, how
// each lit step looks and goes on, one advance per tap, the level-up loop, the steps that wait for their next
// target, and nothing acting on an ended overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battles/RestrainPanel.h"
#include "economy/GamePanel.h"
#include "economy/ProfilePanel.h"
#include "economy/ProfitItem.h"
#include "economy/TransmigrationPanel.h"
#include "economy/rewards/RewardPanel.h"
#include "engine/base/Utf.h"
#include "engine/probe/TapProbe.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Screen.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "goals/MainTaskPanel.h"
#include "tests/support/GameHarness.h"
#include "tutorial/Guide.h"
#include "tutorial/GuideConfig.h"
#include "tutorial/GuideScript.h"
#include "tutorial/PromptPlacement.h"

namespace {

using Shape = Guide::Shape;

constexpr const char* kOverlay = "Canvas/guide(Clone)";
constexpr const char* kJump = "Canvas/guide(Clone)/jump";

// Turns the tutorial on in the boot options; each test here builds its harness from this.
GameHarnessOptions WithTutorial() {
    GameHarnessOptions o;
    o.boot.playTutorial = true;
    return o;
}

// Null both before the view exists and when no overlay is up, so the tests read a null result as
// "the tutorial is not running".
Guide* Overlay() {
    return View::instance ? View::instance->guidePanel.get() : nullptr;
}

// Dereferences the overlay without a check, so call it while Overlay() is not null. Ask for it
// again after a tap or a StartAt instead of keeping the reference, since either can end or rebuild
// the overlay.
GuideConfig& Machine() {
    return *Overlay()->guideConfig;
}

// The overlay of a segment starting at `step`, as a starter builds it.
void StartAt(GameHarness& game, int step) {
    // A running overlay has to go first: InsGuidePanel builds nothing while one exists, and the
    // test would carry on with the old step.
    if (Overlay()) Machine().GuideEnd();
    // The new overlay takes its step from this saved value. The step that then runs can differ
    // from the stored one: 5 runs 4, and 2 saves 4 as its resume point.
    game.SetSavedInt("guide", step);
    View::instance->InsGuidePanel();
    game.Step(2);
}

// A finger on the node's centre, through whatever lies above it (the overlay passes it on to its target).
void TapAt(GameHarness& game, eng::Node* node) {
    // Just the probe's screen point is used. Whether the node is the topmost hit does not matter
    // here, as the overlay is expected to lie above it.
    const eng::TapResult aim = eng::TapProbe::Check(node);
    game.harness().TapXY(aim.screenPoint.x, aim.screenPoint.y);
}

// Null counts as not shown, so a caller may pass a node that may not exist.
bool Shown(const eng::Node* n) {
    return n && n->activeInHierarchy();
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned: with a tail longer than the
    // string it would wrap round to a huge offset.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// ---- resume ----

TEST(GuideResume, TheStoredStepRunsAgainAndACardStepRunsTheUnlockBeforeIt) {
    struct Case {
        int saved;
        int runs;
    };
    // Pairs of stored and running step. 0 is a player with nothing stored and begins at 1; 5 falls
    // back to 4, because the card lights up after the unlock has opened its panel; the others run
    // as stored.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{5, 4}, Case{12, 12}, Case{14, 14}}) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        GameHarness game(WithTutorial());
        ASSERT_TRUE(game.RunToGameScene());
        // The first boot may already have built an overlay. It is ended before the step is
        // written, so that the one checked below comes from the restart reading the stored value.
        if (Overlay()) Machine().GuideEnd();
        game.SetSavedInt("guide", c.saved);
        game.Restart();
        ASSERT_TRUE(game.RunToGameScene());
        game.RunSeconds(0.3);
        ASSERT_NE(Overlay(), nullptr);
        EXPECT_EQ(Machine().index, c.runs);
        // The step that runs is also written back, so a stored 5 becomes 4 and a second quit would
        // resume at the unlock as well.
        EXPECT_EQ(game.SavedInt("guide"), c.runs);
        if (c.runs == 4) {
            EXPECT_TRUE(EndsWith(Overlay()->target->node()->Path(), "unlockProfit(Clone)/content/openBtn"));
        }
        if (c.runs == 12) {
            // First after a restart: the blank image as a blank hole, under the task-tips banner.
            EXPECT_EQ(Overlay()->target.get(), Machine().nullImg.get());
            EXPECT_EQ(Overlay()->shape, Shape::Null);
            EXPECT_TRUE(Shown(Machine().taskTips.get()));
        }
        if (c.runs == 14) {
            // Hidden, but there: closing the main-task panel ends the first segment.
            EXPECT_FALSE(Shown(Overlay()->node()));
            // The panel is opened by code but closed with a real tap on its button, since the
            // close is what step 14 waits for. The half second in between lets the opening finish
            // before the tap.
            View::instance->mainTaskPanel->OpenPanel();
            game.RunSeconds(0.5);
            game.TapOrFail("Canvas/mainTaskPanel(Clone)/closeBtn");
            EXPECT_EQ(Overlay(), nullptr);
            EXPECT_EQ(game.SavedInt("guide"), 16) << "row 15 ends the segment";
            // With 16 stored and the gift segment's starter not run, the restart has no segment to
            // resume, so no overlay may appear.
            game.Restart();
            ASSERT_TRUE(game.RunToGameScene());
            game.RunSeconds(1);
            EXPECT_EQ(Overlay(), nullptr) << "no overlay past step 14";
        }
    }
}

TEST(GuideResume, TheSkipKeepsTheStepSoTheFirstSegmentComesBack) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    // Step 6 lies in the middle of the first segment, so a resume there can be told from a fresh
    // start at 1.
    StartAt(game, 6);
    EXPECT_EQ(Machine().index, 6);
    EXPECT_EQ(game.Text(kJump + std::string("/Text")), "跳过 >> ");
    game.TapOrFail(kJump);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(game.SavedInt("guide"), 6);
    // The main-task hooks went with the overlay.
    View::instance->mainTaskPanel->OpenPanel();
    game.RunSeconds(0.5);
    // Closing this panel is what ends the first segment at step 14 and saves 16. A hook that
    // outlived the skip would show up here as a changed step.
    game.TapOrFail("Canvas/mainTaskPanel(Clone)/closeBtn");
    game.RunSeconds(1);
    EXPECT_EQ(game.SavedInt("guide"), 6);
    game.Restart();
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Machine().index, 6);
}

// A later segment left by quitting is never shown again: at the next start its step counts as passed, so
// the offline income (paid past step 18) comes as after the segment.
TEST(GuideResume, ALaterSegmentLeftByQuittingCountsAsPassedAtTheNextStart) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    struct Case {
        // Used as the trace text, so a failure names its row.
        const char* what;
        int stored;
        int giftTab, levelTab;  // "funcUnlock_100" and "funcUnlock_101": the starters of 16 and 20 ran
        // The value of "guide" after the restart. Inside a later segment it is one past that
        // segment's last lit step: 17 lies in 16 to 18 and settles at 19, 22 lies in 20 to 22 and
        // settles at 23, 603 lies in 601 to 606 and settles at 607.
        int settled;
    };
    // A stored 16 or 20 is ambiguous: it is saved when the segment before ends and again when its
    // own segment begins. The starter flag decides: 16 with giftTab 0 stays 16 and the segment is
    // still to come, 16 with giftTab 1 was left by quitting and becomes 19.
    const Case cases[] = {
        {"the first segment resumes", 6, 0, 0, 6},
        {"inside the gift segment", 17, 1, 0, 19},
        {"the gift segment's first step, its starter run", 16, 1, 0, 19},
        {"the first segment done, the gift segment not started", 16, 0, 0, 16},
        {"the gift segment done, the levels segment not started", 20, 1, 0, 20},
        {"the levels segment's first step, its starter run", 20, 1, 1, 23},
        {"inside the levels segment", 22, 1, 1, 23},
        {"the first step of a battle segment", 101, 1, 1, 106},
        {"inside the chest segment", 603, 1, 1, 607},
        {"between segments", 107, 1, 1, 107},
        {"past the tutorial", 608, 1, 1, 608},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (Overlay()) Machine().GuideEnd();
        game.Step();
        game.SetSavedInt("guide", c.stored);
        // One harness serves all the rows, so both flags are written each time, zeros too;
        // otherwise a 1 from an earlier row would carry over into the next.
        game.SetSavedInt("funcUnlock_100", c.giftTab);
        game.SetSavedInt("funcUnlock_101", c.levelTab);
        game.Restart();
        ASSERT_TRUE(game.RunToGameScene());
        game.RunSeconds(0.3);
        EXPECT_EQ(game.SavedInt("guide"), c.settled);
    }

    // Played: the gift segment as its starter builds it, quit at step 17, back after an hour.
    if (Overlay()) Machine().GuideEnd();
    // StartAt builds the overlay directly without running the segment's starter, so the flag that
    // the starter would have set is written by hand.
    game.SetSavedInt("funcUnlock_100", 1);
    StartAt(game, 16);
    // Long enough to pass the 0.5 s slide, during which taps do nothing, and short enough that the
    // line is still typing. The first tap then completes the text and the second one advances to
    // 17.
    game.RunSeconds(0.8);
    game.TapOrFail(kOverlay);  // the dialog line completes
    game.RunSeconds(0.1);
    game.TapOrFail(kOverlay);
    game.RunSeconds(0.5);
    ASSERT_EQ(game.SavedInt("guide"), 17);
    // The pause comes before the clock moves, so the 3600 s pass while the game is away and not
    // while it is running.
    game.Pause();
    game.JumpClock(3600);
    game.Restart();
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    EXPECT_EQ(game.SavedInt("guide"), 19);
    EXPECT_EQ(Overlay(), nullptr) << "the segment is not shown again";
    // The offline income needs a step past 18. The settled 19 meets that, while the stored 17
    // would have held the payment back.
    EXPECT_NE(game.Find("Canvas/offlinePanel(Clone)"), nullptr) << "the hour away is paid";
}

// ---- dialogs ----

TEST(GuideDialog, ATapWhileTypingCompletesTheLineTheNextAdvances) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.2);
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_EQ(Machine().index, 1);
    // The expected text goes through the same lookup as the config row's desc, so the test does
    // not depend on the wording.
    const std::string line = Model::Text(Machine().guideDic.at(1).desc);
    // Guards the timing below: at 0.05 s a character, 21 characters take 1.05 s, so the line
    // cannot be finished when the partial text is read.
    ASSERT_GT(eng::utf::Utf16Length(line), 20u);
    // During the slide the overlay button is off.
    game.TapOrFail(kOverlay);
    EXPECT_TRUE(Machine().desText->text.empty());
    // The slide takes 0.5 s, and the further 0.3 s leaves some characters typed but not all of
    // them.
    game.RunSeconds(0.5 + 0.3);
    const std::string partial = Machine().desText->text;
    EXPECT_FALSE(partial.empty());
    EXPECT_NE(partial, line) << "still typing";
    game.TapOrFail(kOverlay);
    EXPECT_EQ(Machine().desText->text, line);
    EXPECT_EQ(Machine().index, 1);
    game.RunSeconds(0.1);
    game.TapOrFail(kOverlay);
    // The step after 1 is 2, but step 2 stores 4 as its resume point, so the saved value jumps
    // from 1 to 4 while the level-up step is running.
    EXPECT_EQ(game.SavedInt("guide"), 4) << "on to the level-up step";
}

TEST(GuideDialog, ALineTypesInItsLengthTimesTheCharacterTime) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.2);
    const std::string line = Model::Text(Machine().guideDic.at(1).desc);
    // Counted in UTF-16 units because the typing goes by characters, not bytes. A common Chinese
    // character takes three bytes in UTF-8, so size() would make the expected time about three
    // times too long.
    const double typing = 0.05 * static_cast<double>(eng::utf::Utf16Length(line));
    // The 0.2 s already run count as well, so the first check falls 0.05 s before the end and the
    // second 0.25 s after it. For 30 characters typing takes 1.5 s: the line ends at 2.0 s and the
    // checks come at 1.95 s and 2.25 s.
    game.RunSeconds(0.5 + typing - 0.25);
    EXPECT_FALSE(Machine().showTextOver);
    game.RunSeconds(0.3);
    EXPECT_TRUE(Machine().showTextOver);
    EXPECT_EQ(Machine().desText->text, line);
}

// ---- the script's entries ----

struct Look {
    // The step to start at, which is also the index the machine must report before the look is
    // checked.
    int step;
    const char* path;  // the end of the lit node's path
    Shape shape;
    // The expected visibility of the two frames and of the finger. These are checked in each row,
    // unlike the button and the prompt height, which have a "not checked" value.
    bool rectFrame, circleFrame, finger;
    int button;       // 1 on, 0 off, -1 as the row leaves it
    float continueY;  // NaN: as the row leaves it
    int savedAfter;   // "guide" after one tap and the delays (a segment end saves the next step)
};

// NaN marks "not checked" because any real number could be a valid height. It compares unequal
// even to itself, so it has to be tested with isnan and not with ==.
constexpr float kAny = NAN;

// Where savedAfter equals the step for 4, 402 and 601, the tap has not opened the panel that the
// next step lights, so the same step is focused again. Segment ends skip a number: 18 saves 20, 22
// saves 24, 105 saves 107. Steps 2, 12 and 14 have no row here and are covered by tests of their
// own.
const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        {1, "guide(Clone)/nullImg", Shape::Null, false, false, false, -1, kAny, 4},
        {3, "guide(Clone)/nullImg", Shape::Null, false, false, false, -1, kAny, 4},
        {4, "unlockProfit(Clone)/content/openBtn", Shape::Rect, true, false, true, 0, 410, 4},
        // The card step keeps the unlock's frame: neither its row nor its entry touches the frames.
        {5, "profilePanel(Clone)", Shape::Rect, true, false, false, 1, kAny, 5},
        {6, "guide(Clone)/nullImg", Shape::Null, false, false, false, -1, kAny, 7},
        {11, "guide(Clone)/nullImg", Shape::Null, false, false, false, -1, kAny, 12},
        {13, "top/mainTaskBtn", Shape::Circle, false, true, true, 0, 410, 14},
        {16, "guide(Clone)/nullImg", Shape::Null, false, false, false, -1, kAny, 17},
        {17, "bottom/gift", Shape::Rect, true, false, true, 0, 410, 18},
        {18, "strengthenPanelItem(Clone)/btn", Shape::Rect, true, false, true, 0, 410, 20},
        {20, "guide(Clone)/nullImg", Shape::Null, false, false, false, -1, kAny, 21},
        {21, "bottom/level", Shape::Rect, true, false, true, 0, 410, 22},
        {22, "levelPanel(Clone)/bg/startBtn", Shape::Rect, true, false, true, 0, 410, 24},
        {101, "bottom/restrainBtn", Shape::Rect, true, false, true, 0, 410, 102},
        {102, "restrainPanel(Clone)", Shape::Rect, true, false, false, 1, kAny, 103},
        {103, "restrainPanel(Clone)/closeBtn", Shape::Circle, true, false, true, 0, 410, 104},
        {104, "levelBattlePanel(Clone)/center", Shape::Rect, true, false, false, 1, kAny, 105},
        {105, "bottom/challengeBtn/challengeBtn", Shape::Rect, true, false, true, 0, 410, 107},
        {201, "bottom/autoBtn", Shape::Circle, false, false, true, 0, 410, 202},
        {202, "levelBattlePanel(Clone)/center", Shape::Rect, true, false, false, 1, kAny, 204},
        {301, "bottom/battling/skipBtn", Shape::Circle, false, false, true, 0, 410, 303},
        {401, "view/down/guideImg", Shape::Rect, true, false, false, 1, 132, 402},
        {402, "view/down/downCanvasGroup/btn", Shape::Rect, true, false, true, 0, 132, 402},
        {403, "view/chooseWindow/ordinaryBtn", Shape::Rect, true, false, true, 0, 410, 405},
        {501, "top/lotteryBtn", Shape::Circle, false, true, true, 0, 410, 502},
        {502, "lotteryPanel(Clone)/adBtn", Shape::Rect, true, false, false, 0, 157, 504},
        {601, "treasureChestPanel(Clone)/commonBtn", Shape::Rect, true, false, true, 0, 132, 601},
        {602, "rewardPanel(Clone)/confrim", Shape::Rect, true, false, true, 0, 410, 603},
        {603, "shopPanel(Clone)/closeBtn", Shape::Circle, false, false, true, 0, 410, 604},
        {604, "propBtn", Shape::Circle, false, true, true, 0, 410, 605},
        {605, "propbarPanel(Clone)/guideImg", Shape::Rect, false, true, true, 1, 132, 606},
        {606, "propbarPanel(Clone)/btn", Shape::Rect, false, true, true, 0, 132, 608},
    };
    return looks;
}

// One tap that reaches both the overlay button and the pass-through, in either order, in one frame.
void OneTap(bool buttonFirst) {
    Guide* g = Overlay();
    eng::PointerEventData data;
    auto button = [&] {
        // Looks the overlay up afresh, because when the pass-through runs first it may have ended
        // the segment and there is no machine left to click.
        if (Overlay() && Machine().transformBtn) Machine().transformBtn->OnPointerClick(data);
    };
    auto passThrough = [g] {
        if (g && g->action) {
            // Runs a copy: the action can advance the step, which may replace or clear g->action
            // while it is still executing.
            const std::function<void()> action = g->action;
            action();
        }
    };
    if (buttonFirst) {
        button();
        passThrough();
    } else {
        passThrough();
        button();
    }
}

TEST(GuideScriptEntries, EachStepLightsItsControlAndOneTapAdvancesOnce) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    for (const Look& look : Looks()) {
        // Both orders have to give the same saved step. An advance counted twice would show as a
        // step too many in one of them.
        for (const bool buttonFirst : {true, false}) {
            SCOPED_TRACE("step " + std::to_string(look.step) +
                         (buttonFirst ? ", button first" : ", pass-through first"));
            StartAt(game, look.step);
            // A stored card step runs the unlock again: the card comes as its next advance.
            if (look.step == 5) Machine().Step();
            ASSERT_NE(Overlay(), nullptr);
            ASSERT_EQ(Machine().index, look.step);
            // Past the delayed focuses and the finger's wait, the banner and the typing.
            game.RunSeconds(look.shape == Shape::Null ? 6 : 1);
            ASSERT_TRUE(Overlay()->target);
            EXPECT_TRUE(EndsWith(Overlay()->target->node()->Path(), look.path))
                << Overlay()->target->node()->Path();
            EXPECT_EQ(Overlay()->shape, look.shape);
            EXPECT_EQ(Shown(Machine().rectImg->node()), look.rectFrame);
            EXPECT_EQ(Shown(Machine().capsuleImg->node()), look.circleFrame);
            // The finger is two images that take turns as it presses, so either one showing
            // counts.
            EXPECT_EQ(Shown(Machine().finger_up.get()) || Shown(Machine().finger_down.get()), look.finger);
            if (look.button >= 0) {
                EXPECT_EQ(Machine().transformBtn->interactable, look.button == 1);
            }
            if (!std::isnan(look.continueY)) {
                EXPECT_TRUE(Shown(Machine().continueText->node()));
                EXPECT_EQ(Machine().continueText->node()->anchoredPosition.y, look.continueY);
            }
            OneTap(buttonFirst);
            // Outlasts the delayed advances, the longest of which here is 0.75 s, so a second
            // advance still pending would have landed before the check.
            game.RunSeconds(1.5);
            EXPECT_EQ(game.SavedInt("guide"), look.savedAfter);
        }
    }
    if (Overlay()) Machine().GuideEnd();
}

TEST(GuidePrompt, LeavesItsRowOnlyToKeepOffTheLitPanelsContent) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    ASSERT_NE(Overlay(), nullptr);
    eng::Node* overlay = Machine().transform.get();
    eng::Text& prompt = *Machine().continueText;
    prompt.text = "购买这项强化";
    // A panel of the screen with a lit button low down and, where the case says, a line of words.
    eng::Node* canvas = game.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Given a panel-like name and put straight under the canvas, so that PanelOf finds it as the
    // lit button's panel.
    eng::Node* panel = canvas->CreateChild("testPanel(Clone)");
    panel->sizeDelta = {1080, 1920};
    eng::Node* lit = panel->CreateChild("btn");
    // The button covers -560 to -440, well away from the usual prompt row at 410.
    lit->anchoredPosition = {0, -500};
    lit->sizeDelta = {300, 120};
    eng::Node* words = panel->CreateChild("words");
    words->sizeDelta = {600, 60};
    words->AddComponent<eng::Text>()->text = "一行说明";
    struct Case {
        const char* name;
        // At 410 the words cover 380 to 440, right across the wanted row. At 2000 they lie outside
        // the 1920-high panel, whose top edge is at 960.
        float wordsY;  // the line of words' centre; far off for none in the way
        float wanted;
        bool moves;
    };
    const Case cases[] = {
        {"a free row stays", 2000, 410, false},
        {"words on the row: the nearest free band", 410, 410, true},
        {"the lit control itself on the row", 2000, -500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        words->anchoredPosition = {0, c.wordsY};
        // Returns the height to use and the test compares that number; nothing here relies on the
        // prompt itself being moved.
        const float y = PromptPlacement::FreeY(*overlay, prompt, lit, c.wanted);
        if (!c.moves) {
            EXPECT_EQ(y, c.wanted);
            continue;
        }
        EXPECT_NE(y, c.wanted);
        // Half the height the prompt's single line is taken to need, derived from its font size.
        const float half = prompt.fontSize * 0.65f;
        auto crosses = [&](const eng::Node* n) {
            const float centre = n->anchoredPosition.y, h = n->sizeDelta.y / 2;
            // Two bands overlap when each begins below the other's end. The comparisons are
            // strict, so a prompt that just touches the edge of the words is accepted.
            return y - half < centre + h && centre - h < y + half;
        };
        EXPECT_FALSE(crosses(words));
        EXPECT_FALSE(crosses(lit));
        // Without this bound, any empty place on the panel would pass, even one far from the row
        // the player is used to.
        EXPECT_LT(std::abs(y - c.wanted), 200) << "the nearest free band, not anywhere";
    }
    EXPECT_EQ(PromptPlacement::PanelOf(lit), panel);
    // For controls of the main screen the answer is the part just below its root. Taking the whole
    // screen as the panel would make all of its parts count as content to avoid.
    EXPECT_EQ(PromptPlacement::PanelOf(View::instance->gamePanel->root->Find("bottom/gift")),
              View::instance->gamePanel->root->Find("bottom"))
        << "below the main screen, its own part";
    eng::Destroy(panel);
    Machine().GuideEnd();
}

TEST(GuideScriptEntries, EveryPathResolvesOnARunningGame) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    ASSERT_NE(Overlay(), nullptr);
    for (const auto& entry : GuideScript::Entries()) {
        SCOPED_TRACE("step " + std::to_string(entry.step));
        // Resolve reports a path it cannot follow by throwing, so a node renamed in a panel fails
        // here with its step number.
        EXPECT_NO_THROW(GuideScript::Resolve(Machine(), entry.panel, entry.path));
    }
    // These two are looked up straight from the main screen's root, where a miss is a null result
    // and not an exception.
    for (const char* path : {"top/mainTaskBtn/mainTaskText", "view/castle/content"})
        EXPECT_NE(View::instance->gamePanel->root->Find(path), nullptr) << path;
}

// ---- step 2 ----

TEST(GuideLevelUp, OneLevelPerTapUntilLevelFiveThenStepThree) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    ProfitItem& item = *View::instance->gamePanel->profitList[0];
    // Level 3 leaves exactly two taps to level 5: the first must stay in step 2 and the second
    // must leave it.
    item.SetCurLv(3);
    StartAt(game, 2);
    EXPECT_EQ(game.SavedInt("guide"), 4) << "a quit during step 2 resumes at the unlock";
    EXPECT_TRUE(Shown(Machine().rectImg->node()));
    EXPECT_FALSE(Shown(Machine().capsuleImg->node()));
    // With the overlay's own button off, a tap beside the level-up button cannot move the step on.
    EXPECT_FALSE(Machine().transformBtn->interactable);
    eng::Node* upLv = item.upLvBtn->node();
    TapAt(game, upLv);
    EXPECT_EQ(item.CurLv(), 4);
    EXPECT_EQ(Overlay()->target->node(), upLv) << "still step 2";
    EXPECT_EQ(game.SavedInt("guide"), 4);
    game.RunSeconds(0.2);
    TapAt(game, upLv);
    EXPECT_EQ(item.CurLv(), 5);
    EXPECT_EQ(Machine().index, 3);
    // Step 3 stores its own number, so the saved value goes back from 4 to 3. The script's order
    // is 1, 2, 3, 4, but quitting in step 2 resumes later than quitting in step 3.
    EXPECT_EQ(game.SavedInt("guide"), 3);

    // Already at level 5: straight on to step 3 in the same advance.
    StartAt(game, 2);
    EXPECT_EQ(Machine().index, 3);
}

TEST(GuideLevelUp, AQuitDuringStepTwoResumesAtTheUnlock) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    StartAt(game, 2);
    // No tap is made before the restart, so the 4 comes from step 2 storing it on entry and not
    // from any progress.
    game.Restart();
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Machine().index, 4);
    EXPECT_TRUE(EndsWith(Overlay()->target->node()->Path(), "unlockProfit(Clone)/content/openBtn"));
}

TEST(GuideLevelUp, AnUnlockDoneOutsideTheTutorialSkipsTheCardStep) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    // Marks the second item as already unlocked. Step 4 then has no button to light and step 5 no
    // card to show, so the machine goes straight to 6.
    View::instance->gamePanel->profitList[1]->isOpen = true;
    StartAt(game, 4);
    EXPECT_EQ(Machine().index, 6);
}

// ---- steps that wait for their next target ----

TEST(GuideNextTarget, ATapThatOpensNothingFocusesTheSameStepAgain) {
    struct Case {
        int step;
        // A function and not a node, because the table is built before the harness: the view and
        // its panels do not exist yet when the lambdas are stored.
        std::function<eng::Node*()> next;  // the panel the next step lights
    };
    const std::vector<Case> cases = {
        {4, [] { return View::instance->profilePanel->root.get(); }},
        {402, [] { return View::instance->transmigrationPanel->chooseWindow.get(); }},
        {601, [] { return View::instance->rewardPanel->root.get(); }},
    };
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        StartAt(game, c.step);
        game.RunSeconds(1);
        // The serial goes up with each focus, so it tells "focused again" from "nothing happened",
        // which the unchanged index alone cannot.
        const int serial = Machine().Serial();
        // OneTap calls the overlay's handlers directly and sends no touch to the screen, so the
        // next panel stays closed and the step has to fall back to itself.
        OneTap(false);
        game.RunSeconds(1);
        EXPECT_EQ(Machine().index, c.step);
        EXPECT_EQ(Machine().Serial(), serial + 1) << "focused again";
        EXPECT_TRUE(Overlay()->action) << "the step's tap is armed again";
        // Opens the awaited panel by code. With its target now there, the same tap moves on by one
        // step.
        View::instance->OpenPanel(c.next(), PanelAnim::OpenType::Type_1);
        OneTap(false);
        game.RunSeconds(1);
        EXPECT_EQ(Machine().index, c.step + 1);
        // Closed again, so that the panel does not stay open over the cases that follow.
        View::instance->ClosePanel(c.next(), PanelAnim::CloseType::Type_1);
        game.RunSeconds(0.5);
    }
}

// ---- one tap, one advance; nothing after the end ----

TEST(GuideTaps, TapsDuringTheWheelStepsWaitAdvanceOnce) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    // The step's row keeps the overlay button off; its handler, run, waits 0.75 s.
    StartAt(game, 501);
    game.RunSeconds(0.5);
    // Calls the handler itself, since a real tap would be stopped by the disabled button.
    Machine().OnTransformBtn();
    // 0.7 s is just short of the 0.75 s wait; the further 0.1 s below brings it to 0.8 s, just
    // past it.
    game.RunSeconds(0.7);
    EXPECT_EQ(Machine().index, 501) << "the overlay button's advance comes 0.75 s after the tap";
    game.RunSeconds(0.1);
    EXPECT_EQ(Machine().index, 502);

    // Two taps inside the wait: the later one's advance finds the step moved on and does nothing.
    StartAt(game, 501);
    Machine().OnTransformBtn();
    game.RunSeconds(0.3);
    // The taps at 0 and 0.3 s fall due at 0.75 and 1.05 s. The first moves 501 to 502; the second
    // was meant for 501 and must not carry 502 any further.
    Machine().OnTransformBtn();
    game.RunSeconds(1.5);
    EXPECT_EQ(Machine().index, 502);
    // The lit wheel button itself: its own click, then the advance 0.5 s later.
    StartAt(game, 501);
    game.RunSeconds(0.5);
    OneTap(false);
    // At 0.4 s the advance is still pending and at 0.6 s it is done, which brackets the 0.5 s
    // delay.
    game.RunSeconds(0.4);
    EXPECT_EQ(Machine().index, 501);
    game.RunSeconds(0.2);
    EXPECT_EQ(Machine().index, 502);
}

TEST(GuideTaps, ASkipWithAnAdvancePendingEndsEverything) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    struct Case {
        int step;
        // Chosen to fall inside the wait of each step: for 501 the skip comes at 0.3 s, before the
        // advance due at 0.5 s.
        double at;  // seconds after the tap
    };
    for (const Case c : {Case{17, 0.1}, Case{21, 0.5}, Case{501, 0.3}, Case{101, 0.2}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        StartAt(game, c.step);
        // Step 101 gets no tap; it is skipped 0.2 s after its start, so what could still be
        // pending comes from the start itself.
        if (c.step != 101) {
            game.RunSeconds(0.6);
            OneTap(false);
        }
        game.RunSeconds(c.at);
        game.TapOrFail(kJump);
        EXPECT_EQ(Overlay(), nullptr);
        // Runs well past the delays in question, so a callback that survived the skip would have
        // changed the saved step by now.
        game.RunSeconds(2);
        EXPECT_EQ(game.SavedInt("guide"), c.step) << "nothing advanced after the skip";
    }
    // The banner's ticks and the typing, cut short.
    StartAt(game, 12);
    game.RunSeconds(0.15);
    game.TapOrFail(kJump);
    StartAt(game, 1);
    // 0.5 s of slide plus 0.2 s of typing, so the skip falls in the middle of the line.
    game.RunSeconds(0.7);
    game.TapOrFail(kJump);
    game.RunSeconds(3);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST(GuideTaps, NoStarterBuildsASecondOverlay) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    ASSERT_NE(Overlay(), nullptr);
    Guide* first = Overlay();
    // Counts the nodes themselves: guidePanel could still point to the first overlay while a
    // second one lay beside it.
    auto overlays = [] {
        int n = 0;
        for (int i = 0; i < View::instance->transform->childCount(); ++i)
            if (View::instance->transform->child(i)->name == "guide(Clone)") ++n;
        return n;
    };
    // A segment's starter meets the running first segment: it stores its step, builds nothing.
    game.SetSavedInt("guide", 101);
    View::instance->InsGuidePanel();
    EXPECT_EQ(Overlay(), first);
    EXPECT_EQ(overlays(), 1);
    // Step 14's hidden overlay counts too.
    StartAt(game, 14);
    Guide* hidden = Overlay();
    ASSERT_FALSE(Shown(hidden->node()));
    View::instance->InsGuidePanel();
    EXPECT_EQ(Overlay(), hidden);
    EXPECT_EQ(overlays(), 1);
}

}  // namespace

namespace {

TEST(GuideFailures, AMissingTargetStopsTheAdvanceAndTheSkipStillEndsIt) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    // Announced before the step starts, because the missing target is reported as an error while
    // the step is being set up.
    game.ExpectErrors("GuideConfig: step 17 stopped");
    eng::Destroy(View::instance->gamePanel->root->Find("bottom/gift"));
    // A frame passes after the destroy, so step 17 looks for its target when the node is already
    // gone.
    game.Step();
    StartAt(game, 17);
    EXPECT_EQ(game.SavedInt("guide"), 17) << "the step is stored before its target is looked for";
    ASSERT_NE(Overlay(), nullptr);
    // With no target focused, neither the button nor the pass-through has anything to advance, and
    // the stored step must stay at 17.
    OneTap(true);
    game.RunSeconds(1);
    EXPECT_EQ(game.SavedInt("guide"), 17);
    game.TapOrFail(kJump);
    EXPECT_EQ(Overlay(), nullptr);
}

}  // namespace

namespace {

TEST(GuideFinger, PressesTheLitControlInALoopInWorldUnits) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    StartAt(game, 13);
    eng::Node* up = Machine().finger_up.get();
    eng::Node* down = Machine().finger_down.get();
    // The control's position in world units; the finger offsets below are added to it.
    const eng::Vec3 aim = Overlay()->target->node()->position();
    game.RunSeconds(0.4);
    EXPECT_FALSE(Shown(up) || Shown(down)) << "step 13's finger waits 0.5 s";
    game.RunSeconds(0.15);
    ASSERT_TRUE(Shown(up));
    // The wide offset of steps 13 and 501; a world unit is 192 canvas units.
    EXPECT_NEAR(up->position().x, aim.x + 0.55f, 1e-3f);
    // Compares the resting point and not the current height, because the finger is already on its
    // way down when this is read. The 0.75 rise is 144 canvas units.
    EXPECT_NEAR(Machine().initUp.y, aim.y + 0.75f, 1e-3f);
    // Down to 0.25 above the control over 0.75 s, a press of 0.5 s, back up over 0.5 s.
    game.RunSeconds(0.75);
    EXPECT_TRUE(Shown(down));
    EXPECT_FALSE(Shown(up));
    EXPECT_NEAR(down->position().y, aim.y + 0.25f, 0.02f);
    // Covers the whole 0.5 s press, so the raised image is back and the return has just begun.
    game.RunSeconds(0.5);
    EXPECT_TRUE(Shown(up));
    // Most of the 0.5 s return is over: the height has gone from 0.25 nearly back to 0.75 above
    // the control and must not overshoot it.
    game.RunSeconds(0.4);
    EXPECT_GT(up->position().y, aim.y + 0.6f) << "on its way back to rest";
    EXPECT_LE(up->position().y, aim.y + 0.75f + 1e-3f);
    // The next advance stops it.
    OneTap(false);
    game.RunSeconds(0.5);
    EXPECT_FALSE(Shown(up) || Shown(down));
}

}  // namespace

namespace {

TEST(GuideBanner, GrowsInTicksOfThirtyFiveThenLetsTheStepGoOn) {
    GameHarness game(WithTutorial());
    ASSERT_TRUE(game.RunToGameScene());
    game.RunSeconds(0.3);
    StartAt(game, 12);
    eng::Node* tips = Machine().taskTips.get();
    ASSERT_TRUE(Shown(tips));
    EXPECT_FALSE(Machine().transformBtn->interactable);
    EXPECT_FALSE(Shown(Machine().continueText->node()));
    // Whole ticks, rounded down: a screen 1080 wide gives 30 ticks, and the banner stops at 30 *
    // 35 = 1050, not at 1080.
    const int ticks = eng::Screen::width() / 35;
    ASSERT_GT(ticks, 1);
    // Half the growth at 60 ticks a second; with 30 ticks this is 0.25 s of 0.5 s.
    game.RunSeconds(0.5 * ticks / 60.0);
    EXPECT_LT(tips->sizeDelta.x, ticks * 35.f);
    game.TapOrFail(kOverlay);
    EXPECT_EQ(Machine().index, 12) << "no advance before the banner ends";
    // A full growth time on top of the half already run, plus 0.3 s for the crown and the prompt
    // to appear.
    game.RunSeconds(ticks / 60.0 + 0.3);
    EXPECT_EQ(tips->sizeDelta.x, ticks * 35.f);
    EXPECT_EQ(Machine().crownImg->node()->localScale.x, 1);
    EXPECT_TRUE(Machine().transformBtn->interactable);
    EXPECT_TRUE(Shown(Machine().continueText->node()));
    game.TapOrFail(kOverlay);
    EXPECT_EQ(Machine().index, 13);
    // The crown leaves the banner (hidden now) and lands on the main task's name.
    EXPECT_FALSE(Shown(tips));
    game.RunSeconds(0.7);
    // The crown has to change parent: as a child of the hidden banner it would be hidden too and
    // its flight could not be seen.
    EXPECT_EQ(Machine().crownImg->node()->parent(), Overlay()->node());
    EXPECT_EQ(Machine().crownImg->node()->localScale.x, 0);
}

}  // namespace
