#pragma once
// One pooled card of the card reveal: dealt face down, turned by a tap on its back (a rare card glows first
// and then twinkles), collected into the reveal's card counter. The reveal owns twelve of these for the whole
// run.
#include <array>
#include <functional>

#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TreasureChestShowResultPanelItem {
  public:
    // root: an instance of kTemplate (hidden here). onTurned runs once per turn, at the tap that starts it.
    TreasureChestShowResultPanelItem(eng::Node* root, int index, std::function<void()> onTurned);
    ~TreasureChestShowResultPanelItem();
    TreasureChestShowResultPanelItem(const TreasureChestShowResultPanelItem&) = delete;
    TreasureChestShowResultPanelItem& operator=(const TreasureChestShowResultPanelItem&) = delete;

    // Puts the card face down at `start` with the card's portrait, type icon and caption, not turnable; its
    // place in the layout becomes `target`.
    void Reset(int cardId, eng::Vec2 target, eng::Vec2 start);
    // Flies to its place while growing to full size; turnable once it arrives.
    void Deal();
    // The tap on its back: starts the turn while the card is turnable, else nothing.
    void Tap();
    // Stops being turnable, shrinks away and flies to `world`; `arrived` runs when the flight ends.
    void Collect(eng::Vec3 world, std::function<void()> arrived);
    // At the reveal's close: the stars stop and the light effect goes.
    void Clear();

    bool IsRare() const;

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Button> backCard;
    eng::Ref<eng::Image> faceCard, sprCard, typeImg, lightCard;
    eng::Ref<eng::Node> effCard;
    eng::Ref<eng::Text> typeText;
    std::array<eng::Ref<eng::Node>, 3> starImg;
    eng::Ref<eng::Node> lightEff;
    int index = 0;
    int propId = 0;
    bool canTouch = false;
    float targetX = 0, targetY = 0;

    static constexpr const char* kTemplate = "Prefab/Submodule/treasureChestShowResultPanelItem";
    static constexpr const char* kLightEffect = "Prefab/card/purple";
    static constexpr const char* kRareFrame = "紫色卡框";
    static constexpr const char* kFrame = "卡框";

  private:
    void Turn();
    void Twinkle(int star);
    void KillTweens();

    std::function<void()> onTurned_;
};
