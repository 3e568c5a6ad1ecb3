#pragma once
// The breathing glow of a gold-priced button: while the price is covered the button takes taps and its glow
// pulses (a linear fade to 0 and back every 0.7 s); otherwise the button is off and the glow hidden.
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class AffordGlow {
  public:
    enum class Change { None, BecameAffordable, BecameUnaffordable };

    // Brings `button` (and `glow`, which may be null) to the state for `affordable`; returns what changed.
    Change Update(bool affordable, eng::Button& button, eng::Image* glow);

  private:
    eng::Tween tween_;
};
