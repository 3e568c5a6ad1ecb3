#pragma once
// The small tab bars of the gift and shop containers: the toggle that turns on comes to the front and drops
// its dimming mask; one that turns off puts its mask back.
#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"

struct SubTab {
    // Applies the look for `isOn` to `toggle` and its `mask` (either may be null).
    static void Show(bool isOn, eng::Toggle* toggle, eng::Node* mask);
    // Shows the look whenever `toggle` changes; the listener lives as long as `owner`.
    static void Wire(eng::Toggle& toggle, eng::Node* mask, eng::Node* owner);
};
