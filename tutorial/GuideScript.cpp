/*
 * Turns a tutorial step number into what the overlay lights and how the player moves on. Run is
 * the way in: it handles a few steps by hand and sends the others through Find to Apply, which
 * resolves the target image and calls Focus at once or after a wait. Focus puts the hole, frames,
 * finger, button and text position on GuideConfig, which holds the changing state, while the table
 * is built once and then only read. Tap callbacks outlive the call that made them, so they compare
 * serial numbers before they advance. Missing targets surface as exceptions.
 */
#include "tutorial/GuideScript.h"

#include <stdexcept>
#include <string>

#include "battles/LevelBattlePanel.h"
#include "battles/LevelPanel.h"
#include "battles/RestrainPanel.h"
#include "economy/GamePanel.h"
#include "economy/GiftPanel.h"
#include "economy/ProfilePanel.h"
#include "economy/ProfitItem.h"
#include "economy/ShopPanel.h"
#include "economy/StrengthenPanel.h"
#include "economy/StrengthenPanelItem.h"
#include "economy/TransmigrationPanel.h"
#include "economy/rewards/PropbarPanel.h"
#include "economy/rewards/RewardPanel.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "goals/LotteryPanel.h"
#include "goals/TreasureChestPanel.h"
#include "tutorial/GuideConfig.h"

namespace {

using Shape = Guide::Shape;
using Entry = GuideScript::Entry;
using Panel = GuideScript::Panel;
using GoesOn = GuideScript::GoesOn;
using Frames = GuideScript::Frames;
using Button = GuideScript::Button;

// Finger offset of steps 13 and 501, in place of the Entry default.
constexpr eng::Vec3 kWideFinger{0.55f, 0.75f, 0};
// Heights for the continue text, used by the rows that set continueY. The other rows leave the
// text where it is.
constexpr float kSideY = 132;
constexpr float kWheelY = 157;

// A null panel or a missing View counts as closed, so the nextReady conditions built on this hold
// the step back instead of crashing.
bool Open(eng::Node* panel) {
    return panel && View::instance && View::instance->IsOpen(panel);
}

// The next step's target can take a tap.
bool CardOpen() {
    // Condition of step 4, because step 5 lights the card itself.
    const View* v = View::instance;
    return v && v->profilePanel && Open(v->profilePanel->root.get());
}
bool ChoiceOpen() {
    // Condition of step 402. It asks about chooseWindow rather than the panel's root, because the
    // button of step 403 sits inside that window.
    const View* v = View::instance;
    return v && v->transmigrationPanel && Open(v->transmigrationPanel->chooseWindow.get());
}
bool RewardOpen() {
    // Condition of step 601, whose successor lights a button on the reward popup.
    const View* v = View::instance;
    return v && v->rewardPanel && Open(v->rewardPanel->root.get());
}

// A row left at its defaults: it targets the overlay's blank image with Shape::Null, shows no
// finger, and keeps the frames and button as the previous step left them. Its goesOn is still Tap,
// with no delay.
Entry Null(int step) {
    Entry e;
    e.step = step;
    return e;
}

// A tap on the target goes on after `delay` seconds, with the rectangle frame and the finger.
Entry Lit(int step, Panel panel, const char* path, Shape shape, float delay, Frames frames) {
    Entry e;
    e.step = step;
    e.panel = panel;
    e.path = path;
    e.shape = shape;
    e.delay = delay;
    e.frames = frames;
    e.finger = true;
    return e;
}

// Edits a copy and returns it, so a row reads as one expression: a Null or Lit base plus the
// fields that differ.
template <class F>
Entry With(Entry e, F&& change) {
    change(e);
    return e;
}

// Steps 2, 12, 14 and 23 have no row because Run answers them before the lookup. Step 13 has both
// a row and code of its own.
std::vector<Entry> BuildTable() {
    std::vector<Entry> t;
    for (int step : {1, 3, 6, 7, 8, 9, 10, 11}) t.push_back(Null(step));
    t.push_back(With(
        Lit(4, Panel::ProfitItem1, "unlockProfit(Clone)/content/openBtn", Shape::Rect, 0.25f, Frames::Rect),
        [](Entry& e) {
            e.button = Button::Disabled;
            e.nextReady = CardOpen;
        }));
    // Starts from Null, so the rectangle frame of step 4 stays up and no finger is started. With
    // TapNoAction the focus gets no callback; Focus hooks the card for this panel instead.
    t.push_back(With(Null(5), [](Entry& e) {
        e.panel = Panel::ProfileCard;
        e.shape = Shape::Rect;
        e.goesOn = GoesOn::TapNoAction;
        e.button = Button::Enabled;
    }));
    t.push_back(
        With(Lit(13, Panel::Main, "top/mainTaskBtn", Shape::Circle, 0.25f, Frames::Circle), [](Entry& e) {
            // Run calls MainTask right after this row is applied, so the crown sets off during
            // this wait.
            e.fingerWait = 0.5f;
            e.fingerOffset = kWideFinger;
            e.button = Button::Disabled;
        }));
    t.push_back(Null(16));
    t.push_back(Lit(17, Panel::Main, "bottom/gift", Shape::Rect, 0.25f, Frames::Rect));
    t.push_back(Lit(18, Panel::StrengthenRow0, "btn", Shape::Rect, 0, Frames::Rect));
    t.push_back(Null(20));
    // There is no nextReady here, so this delay is all the time the level map gets before step 22
    // looks for its button there.
    t.push_back(Lit(21, Panel::Main, "bottom/level", Shape::Rect, 0.75f, Frames::Rect));
    t.push_back(Lit(22, Panel::LevelMap, "bg/startBtn", Shape::Rect, 0.25f, Frames::Rect));

    t.push_back(With(Lit(101, Panel::LevelBattle, "bottom/restrainBtn", Shape::Rect, 0.25f, Frames::Rect),
                     [](Entry& e) { e.focusAfter = 0.5f; }));
    // goesOn stays Tap, so a tap on the lit panel advances even though the overlay button is
    // enabled as well.
    t.push_back(With(Lit(102, Panel::Restrain, "", Shape::Rect, 0, Frames::Rect), [](Entry& e) {
        e.finger = false;
        e.button = Button::Enabled;
    }));
    // A circle hole with the rectangle frame.
    t.push_back(With(Lit(103, Panel::Restrain, "closeBtn", Shape::Circle, 0, Frames::Rect),
                     [](Entry& e) { e.button = Button::Disabled; }));
    // Both steps light the battle's centre without a tap callback, which is why the overlay button
    // has to be enabled.
    for (int step : {104, 202})
        t.push_back(With(Lit(step, Panel::LevelBattle, "center", Shape::Rect, 0, Frames::Rect), [](Entry& e) {
            e.goesOn = GoesOn::TapNoAction;
            e.finger = false;
            e.button = Button::Enabled;
        }));
    t.push_back(
        With(Lit(105, Panel::LevelBattle, "bottom/challengeBtn/challengeBtn", Shape::Rect, 0, Frames::Rect),
             [](Entry& e) { e.button = Button::Disabled; }));
    t.push_back(Lit(201, Panel::LevelBattle, "bottom/autoBtn", Shape::Circle, 0, Frames::None));
    t.push_back(Lit(301, Panel::LevelBattle, "bottom/battling/skipBtn", Shape::Circle, 0, Frames::None));

    t.push_back(With(Lit(401, Panel::Transmigration, "view/down/guideImg", Shape::Rect, 0, Frames::Rect),
                     [](Entry& e) {
                         // Apply puts off the whole of Focus, so the frames, button and text
                         // height of this row also change only after 0.75 seconds.
                         e.focusAfter = 0.75f;
                         e.goesOn = GoesOn::TapNoAction;
                         e.finger = false;
                         e.button = Button::Enabled;
                         e.continueY = kSideY;
                     }));
    t.push_back(With(
        Lit(402, Panel::Transmigration, "view/down/downCanvasGroup/btn", Shape::Rect, 0.5f, Frames::Rect),
        [](Entry& e) {
            e.button = Button::Disabled;
            e.continueY = kSideY;
            // Checked after the 0.5 second delay; while the window is still closed, step 402 is
            // lit again.
            e.nextReady = ChoiceOpen;
        }));
    t.push_back(
        Lit(403, Panel::Transmigration, "view/chooseWindow/ordinaryBtn", Shape::Rect, 0, Frames::Rect));

    t.push_back(With(Lit(501, Panel::Main, "top/lotteryBtn", Shape::Circle, 0.5f, Frames::Circle),
                     [](Entry& e) { e.fingerOffset = kWideFinger; }));
    t.push_back(With(Lit(502, Panel::Lottery, "adBtn", Shape::Rect, 0, Frames::Rect), [](Entry& e) {
        e.finger = false;
        e.continueY = kWheelY;
    }));

    t.push_back(
        With(Lit(601, Panel::TreasureChest, "commonBtn", Shape::Rect, 0.25f, Frames::Rect), [](Entry& e) {
            e.focusAfter = 0.5f;
            e.continueY = kSideY;
            e.nextReady = RewardOpen;
        }));
    // Paths must match the node names letter for letter, here "confrim"; renaming the child in the
    // prefab alone makes Resolve throw.
    t.push_back(Lit(602, Panel::RewardPopup, "confrim", Shape::Rect, 0.25f, Frames::Rect));
    t.push_back(Lit(603, Panel::Shop, "closeBtn", Shape::Circle, 0.25f, Frames::None));
    t.push_back(Lit(604, Panel::Main, "propBtn", Shape::Circle, 0.25f, Frames::Circle));
    // Rectangle holes with the circle frame.
    t.push_back(With(Lit(605, Panel::Propbar, "guideImg", Shape::Rect, 0, Frames::Circle), [](Entry& e) {
        e.goesOn = GoesOn::TapNoAction;
        e.button = Button::Enabled;
        e.continueY = kSideY;
    }));
    t.push_back(With(Lit(606, Panel::Propbar, "btn", Shape::Rect, 0, Frames::Circle),
                     [](Entry& e) { e.continueY = kSideY; }));

    // The rows above are not written in step order, and Entries promises that order. Step numbers
    // must stay unique: Find returns the first match, and std::sort does not keep equal rows in
    // their written order.
    std::sort(t.begin(), t.end(), [](const Entry& a, const Entry& b) { return a.step < b.step; });
    return t;
}

// Wording for the error messages of Resolve. The switch has no default, so a compiler can warn
// when a new Panel value lacks a name; the return after it covers values outside the enum.
const char* PanelName(Panel p) {
    switch (p) {
        case Panel::Overlay:
            return "overlay";
        case Panel::Main:
            return "main screen";
        case Panel::ProfitItem0:
            return "profit item 0";
        case Panel::ProfitItem1:
            return "profit item 1";
        case Panel::ProfileCard:
            return "character card";
        case Panel::StrengthenRow0:
            return "first strengthen row";
        case Panel::LevelMap:
            return "level map";
        case Panel::LevelBattle:
            return "level battle";
        case Panel::Restrain:
            return "restraint help";
        case Panel::Transmigration:
            return "transmigration panel";
        case Panel::Lottery:
            return "prize wheel";
        case Panel::Shop:
            return "shop";
        case Panel::TreasureChest:
            return "chest page";
        case Panel::RewardPopup:
            return "reward popup";
        case Panel::Propbar:
            return "card panel";
    }
    return "panel";
}

// The size is tested before indexing: with one item in the list, index 0 gives its root and index
// 1 gives null.
eng::Node* ProfitRoot(size_t i) {
    const View* v = View::instance;
    if (!v || !v->gamePanel || v->gamePanel->profitList.size() <= i) return nullptr;
    return v->gamePanel->profitList[i]->root.get();
}

}  // namespace

const std::vector<Entry>& GuideScript::Entries() {
    // Built on the first call and kept until the program ends. Find hands out pointers into this
    // vector and Apply keeps one across a timer, so the table must never be changed or rebuilt
    // after this.
    static const std::vector<Entry> table = BuildTable();
    return table;
}

// Step numbers have gaps, such as 22 to 101, so the search compares the step field; a row's
// position says nothing about its number.
const Entry* GuideScript::Find(int step) {
    for (const Entry& e : Entries())
        if (e.step == step) return &e;
    return nullptr;
}

eng::Node* GuideScript::PanelRoot(GuideConfig& config, Panel panel) {
    const View* v = View::instance;
    // Answered before the View check, so steps on the blank image work even when no View exists.
    // The Overlay case in the switch below only completes the list.
    if (panel == Panel::Overlay) return config.transform.get();
    if (!v) return nullptr;
    switch (panel) {
        case Panel::Overlay:
            return nullptr;
        case Panel::Main:
            return v->gamePanel ? v->gamePanel->root.get() : nullptr;
        case Panel::ProfitItem0:
            return ProfitRoot(0);
        case Panel::ProfitItem1:
            return ProfitRoot(1);
        case Panel::ProfileCard:
            return v->profilePanel ? v->profilePanel->root.get() : nullptr;
        case Panel::StrengthenRow0: {
            const GiftPanel* gift = v->giftPanel;
            // Each link is checked before the next is followed, and an empty ItemArr counts as a
            // missing panel, which Resolve reports as an error.
            if (!gift || !gift->strengthenPanel || gift->strengthenPanel->ItemArr.empty()) return nullptr;
            return gift->strengthenPanel->ItemArr[0]->root.get();
        }
        case Panel::LevelMap:
            return v->levelPanel ? v->levelPanel->transform.get() : nullptr;
        case Panel::LevelBattle:
            return v->levelBattlePanel ? v->levelBattlePanel->transform.get() : nullptr;
        case Panel::Restrain:
            return v->restrainPanel ? v->restrainPanel->transform.get() : nullptr;
        case Panel::Transmigration:
            return v->transmigrationPanel ? v->transmigrationPanel->root.get() : nullptr;
        case Panel::Lottery:
            return v->lotteryPanel ? v->lotteryPanel->transform.get() : nullptr;
        case Panel::Shop:
            return v->shopPanel ? v->shopPanel->root.get() : nullptr;
        case Panel::TreasureChest:
            return v->treasureChestPanel ? v->treasureChestPanel->transform.get() : nullptr;
        case Panel::RewardPopup:
            return v->rewardPanel ? v->rewardPanel->root.get() : nullptr;
        case Panel::Propbar:
            return v->propbarPanel ? v->propbarPanel->root.get() : nullptr;
    }
    return nullptr;
}

// Either returns a usable image or throws, so callers need no null check. Each stage has its own
// message, which tells a missing panel from a wrong path or a node without an image.
eng::Image* GuideScript::Resolve(GuideConfig& config, Panel panel, const char* path) {
    // Returns before any path lookup, so Null rows depend on nothing but nullImg.
    if (panel == Panel::Overlay) {
        if (!config.nullImg) throw std::runtime_error("the overlay has no blank image");
        return config.nullImg.get();
    }
    eng::Node* root = PanelRoot(config, panel);
    if (!root) throw std::runtime_error(std::string("the ") + PanelName(panel) + " is missing");
    eng::Node* node = root->Find(path);
    if (!node)
        throw std::runtime_error(std::string("the ") + PanelName(panel) + " has no \"" + path + "\" (" +
                                 root->Path() + ")");
    auto* image = node->GetComponent<eng::Image>();
    if (!image) throw std::runtime_error(node->Path() + " has no image to light");
    return image;
}

// Cases that return do their whole step here, while step 4 falls through to the table when its
// shortcut does not apply. A step with neither a case nor a row, such as 15, does nothing.
void GuideScript::Run(GuideConfig& config, int step) {
    switch (step) {
        case kLevelUpStep:
            LevelUp(config);
            return;
        case 4:
            // The unlock already happened (the tutorial was skipped and the player went on alone): the card
            // of step 5 cannot come, so the step goes on past it.
            if (const View* v = View::instance; v && v->gamePanel && v->gamePanel->profitList.size() > 1 &&
                                                v->gamePanel->profitList[1]->isOpen) {
                // Step advances from index, so 5 here leads to step 6. The return matters: going
                // on to Apply would light the target of step 4 over whatever the nested advance
                // has set up.
                config.index = 5;
                config.Step();
                return;
            }
            break;
        case 12:
            Banner(config);
            return;
        case 14:
            config.HideOverlay();
            return;
        case kLevelsEndStep:
            config.GuideEnd();
            // Stored after GuideEnd, so this value is the last one this step writes.
            LocalData::SetInt(GuideConfig::kSaveKey, kLevelsEndSaved);
            return;
        default:
            break;
    }
    if (const Entry* entry = Find(step)) {
        Apply(config, *entry);
        // Comes after Apply, so if the button of step 13 cannot be resolved, the exception leaves
        // the banner and crown as they were.
        if (step == 13) MainTask(config);
    }
}

void GuideScript::Apply(GuideConfig& config, const Entry& entry) {
    // Without a wait, the lookup runs inside the caller's advance and its exceptions travel up to
    // that caller.
    if (entry.focusAfter <= 0) {
        Focus(config, entry, Resolve(config, entry.panel, entry.path));
        return;
    }
    config.ShowContinueText(false);
    GuideConfig* c = &config;
    const Entry* e = &entry;  // the table lives for the whole run
    // The target is resolved when the timer fires, not now, so a panel that appears during the
    // wait is still found.
    config.AfterInStep(entry.focusAfter, [c, e] {
        // The timer runs after Run has returned, so its caller can no longer catch a missing
        // target; the error is logged here with the step number. In that case the continue text
        // stays hidden, because it is shown only after Focus succeeds.
        try {
            Focus(*c, *e, Resolve(*c, e->panel, e->path));
            c->ShowContinueText(true);
        } catch (const std::exception& ex) {
            eng::log::Error("GuideConfig: step " + std::to_string(e->step) + " stopped: " + ex.what());
        }
    });
}

void GuideScript::Focus(GuideConfig& config, const Entry& entry, eng::Image* target) {
    // Kept on config because Banner lights the same target again in step 12.
    config.target = target;
    if (entry.goesOn == GoesOn::Tap) {
        GuideConfig* c = &config;
        // Read now, not inside the callback: a hole made under serial 7 ignores a tap that arrives
        // under serial 8.
        const int serial = config.Serial();
        const float delay = entry.delay;
        // The delay and the condition are copied into the callback, so it does not depend on the
        // entry reference after Focus returns.
        const std::function<bool()> ready = entry.nextReady;
        config.guide.FocusOn(target, entry.shape, [c, serial, delay, ready] {
            // A focus left over from an earlier step advances nothing.
            if (!c->Ended() && c->Serial() == serial) c->TapAdvance(delay, ready);
        });
    } else {
        config.guide.FocusOn(target, entry.shape);
    }
    switch (entry.frames) {
        case Frames::Rect:
            config.ShowFrames(true, false);
            break;
        case Frames::Circle:
            config.ShowFrames(false, true);
            break;
        case Frames::None:
            config.ShowFrames(false, false);
            break;
        // Keep leaves the previous step's frames alone, whereas None above takes both away.
        case Frames::Keep:
            break;
    }
    if (entry.finger) config.StartFingerAnim(target->node(), entry.fingerWait, entry.fingerOffset);
    if (entry.button != Button::Keep) config.SetButton(entry.button == Button::Enabled);
    // Tests whether a height was given, not whether it is nonzero, so a row could also ask for 0.
    if (entry.continueY) config.SetContinueY(*entry.continueY);
    // Called for every row, after any change of height, so the fit works on the final position.
    config.FitContinueText();
    if (entry.panel == Panel::ProfileCard) config.HookProfilePanel();
}

// Step 2: one level per tap on item 0's level-up button until it reaches level 5, then step 3.
void GuideScript::LevelUp(GuideConfig& config) {
    // With the button off, the tap on the upgrade control is the way forward that this step sets
    // up.
    config.SetButton(false);
    const View* v = View::instance;
    if (!v || !v->gamePanel || v->gamePanel->profitList.empty())
        throw std::runtime_error("the main screen has no profit item 0");
    ProfitItem& item = *v->gamePanel->profitList[0];
    // Tested on every entry, which ends the loop. An item already at level 5 or above goes
    // straight to step 3 without being lit.
    if (item.CurLv() >= kLevelUpGoal) {
        config.index = kLevelUpStep;
        config.Step();
        return;
    }
    // Winding index back to 1 makes the next advance arrive at step 2 again. From level 3, one tap
    // gives 4 and re-enters here, a second gives 5, and the branch above then moves on.
    config.index = kLevelUpStep - 1;
    eng::Image* target = Resolve(config, Panel::ProfitItem0, "upLvBtn");
    config.target = target;
    GuideConfig* c = &config;
    const int serial = config.Serial();
    // Delay 0 and an empty condition: the advance waits for nothing, and the level is read again
    // on re-entry.
    config.guide.FocusOn(target, Shape::Rect, [c, serial] {
        if (!c->Ended() && c->Serial() == serial) c->TapAdvance(0, {});
    });
    // index stands at 1 by now, so the text is looked up by kLevelUpStep instead.
    if (config.desText) config.desText->text = Model::Text(config.guideDic.at(kLevelUpStep).desc);
    LocalData::SetInt(GuideConfig::kSaveKey, kLevelUpSaved);
    config.ShowFrames(true, false);
    config.StartFingerAnim(target->node(), 0, {0.225f, 0.75f, 0});
}

// Step 12: the present target again as a blank hole, the task-tips banner over it.
void GuideScript::Banner(GuideConfig& config) {
    // Falls back to the blank image when no earlier target is held; the check below therefore
    // fails only when both are missing.
    eng::Image* target = config.target ? config.target.get() : config.nullImg.get();
    if (!target) throw std::runtime_error("the overlay has no blank image");
    config.target = target;
    // Focused without a callback, and the button goes off next, so nothing set here lets a tap
    // advance the step.
    config.guide.FocusOn(target, Shape::Null);
    config.SetButton(false);
    if (config.dialogBg) config.dialogBg->SetActive(false);
    config.ShowContinueText(false);
    config.StartTpisAnim();
}

// Step 13: the banner goes, its crown flies onto the main task's name.
void GuideScript::MainTask(GuideConfig& config) {
    if (config.taskTips) config.taskTips->SetActive(false);
    eng::Node* root = PanelRoot(config, Panel::Main);
    // A missing main screen and a missing child both end as a null name, so one check covers the
    // two.
    eng::Node* name = root ? root->Find("top/mainTaskBtn/mainTaskText") : nullptr;
    if (!name) throw std::runtime_error("the main screen has no \"top/mainTaskBtn/mainTaskText\"");
    eng::Node* crown = config.crownImg ? config.crownImg->node() : nullptr;
    // Moved under the overlay's root before the flight, so the crown no longer depends on the
    // visibility of its former parent. Without a crown this is skipped, but MoveToTarget is still
    // called.
    if (crown && config.transform) crown->SetParent(config.transform.get());
    config.MoveToTarget(name);
}
