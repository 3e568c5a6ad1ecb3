#pragma once
// One poster of the bounty board: the boss's picture, name and stars, the death stamp, its place on the board
// (by bounty id 0-9) and the swing it makes when pinned. A copy of kTemplate under the board's "content";
// tapping it opens the boss detail window while it is colourful.
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "framework/foundations/Wanted.h"

class WantedItem {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    WantedItem(eng::Node* root, const Wanted& wanted);
    WantedItem(const WantedItem&) = delete;
    WantedItem& operator=(const WantedItem&) = delete;

    // Pivot, position, scale, resting angle, draw order (and shadow for ids 4-9) of its id; other ids keep
    // the template's layout.
    void SetPos();
    // The swing ending on the resting angle; other ids do not swing.
    void OpenAnim();
    // The stamp: at once, or slammed from scale 3 in 0.12 s.
    void Death(bool playAnim);
    // Grey and deaf to taps (a later level or a dead boss).
    void SetGray();
    // Colours back and taps again.
    void SetColorful();
    bool IsGray() const;

    eng::Ref<eng::Node> rect;
    Wanted wanted;
    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Image> boss;
    eng::Ref<eng::Node> death;

    struct Layout {
        eng::Vec2 pivot;
        eng::Vec2 position;
        float scale;
        float angle;
        int sibling;
    };
    // The layout by id (0-9) and the swing's chain of (angle, seconds).
    static const Layout kLayouts[10];
    static bool HasLayout(int id) { return id >= 0 && id < 10; }

    static constexpr const char* kTemplate = "Prefab/wantedItem";
};
