#pragma once
// Where the tutorial's prompt line goes: the row its step gives it, unless that row would cross what the
// player is reading on the lit panel; then the nearest free band of the screen.
#include "engine/core/Node.h"
#include "engine/ui/Text.h"

class PromptPlacement {
  public:
    // The anchored y for `prompt` (a child of the full-screen `overlay`, anchored at its centre) near
    // `wantedY`: wantedY itself when the prompt's lines there cross no text and no picture of the panel that
    // holds `lit` (nor `lit` itself), else the nearest height where they cross none and stay on the screen
    // clear of its top and bottom bars; wantedY when there is no such height.
    static float FreeY(const eng::Node& overlay, const eng::Text& prompt, const eng::Node* lit,
                       float wantedY);
    // The panel a lit control belongs to: the canvas's child that holds it, or below the main screen the
    // main screen's child that holds it.
    static const eng::Node* PanelOf(const eng::Node* lit);

    static constexpr float kTopBar = 150;     // the wallet row
    static constexpr float kBottomBar = 240;  // the tab bar
    static constexpr float kStep = 10;
};
