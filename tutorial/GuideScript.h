#pragma once
// The tutorial's script: what each step lights and how it goes on. One table of entries, read by one routine
// (Run), plus the few steps that do more than light a control (2, 12, 13, 14, 23).
//
// A target is the image of a panel's child, the panel reached through View::instance. A missing panel, path
// or image is an error that stops the advance (the machine logs it).
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "tutorial/Guide.h"

namespace eng {
class Image;
class Node;
}  // namespace eng

class GuideConfig;

class GuideScript {
  public:
    // Where a target lives.
    enum class Panel {
        Overlay,         // the overlay's own blank image (the path is ignored)
        Main,            // the main screen
        ProfitItem0,     // GamePanel::profitList[0]
        ProfitItem1,     // GamePanel::profitList[1]
        ProfileCard,     // the character card
        StrengthenRow0,  // the gift tab's first strengthen row
        LevelMap,
        LevelBattle,
        Restrain,
        Transmigration,
        Lottery,
        Shop,
        TreasureChest,  // the shop's chest page
        RewardPopup,
        Propbar,
    };
    // How the step goes on.
    enum class GoesOn {
        Tap,          // a tap on the target advances (after `delay`)
        TapNoAction,  // the tap reaches the target; the overlay button or a hook advances
    };
    enum class Frames { Keep, Rect, Circle, None };
    enum class Button { Keep, Enabled, Disabled };

    struct Entry {
        int step = 0;
        Panel panel = Panel::Overlay;
        const char* path = "";
        Guide::Shape shape = Guide::Shape::Null;
        GoesOn goesOn = GoesOn::Tap;
        float delay = 0;  // of the advance after the tap
        // > 0: the focus comes this long after the advance, the continue text hidden meanwhile.
        float focusAfter = 0;
        Frames frames = Frames::Keep;
        bool finger = false;
        float fingerWait = 0;
        eng::Vec3 fingerOffset{0.225f, 0.75f, 0};
        Button button = Button::Keep;
        std::optional<float> continueY;
        // The advance goes ahead only when this holds (the next step's target can take a tap); otherwise the
        // same step is focused again.
        std::function<bool()> nextReady;
    };

    // Every entry of the table, in step order.
    static const std::vector<Entry>& Entries();
    // The entry of `step`, or null (special steps and rows without an entry).
    static const Entry* Find(int step);
    // The script part of an advance of `config` to `step`. Throws on a missing target.
    static void Run(GuideConfig& config, int step);
    // The image an entry lights (throws std::runtime_error naming the panel and path when it is missing).
    static eng::Image* Resolve(GuideConfig& config, Panel panel, const char* path);
    // The root of a panel (null when the panel does not exist).
    static eng::Node* PanelRoot(GuideConfig& config, Panel panel);

    static constexpr int kLevelUpStep = 2;
    static constexpr int kLevelUpGoal = 5;
    // Step 2 leaves this stored, so a quit during it resumes at the unlock.
    static constexpr int kLevelUpSaved = 4;
    static constexpr int kLevelsEndStep = 23;
    static constexpr int kLevelsEndSaved = 24;

  private:
    static void Apply(GuideConfig& config, const Entry& entry);
    static void Focus(GuideConfig& config, const Entry& entry, eng::Image* target);
    static void LevelUp(GuideConfig& config);
    static void Banner(GuideConfig& config);
    static void MainTask(GuideConfig& config);
};
