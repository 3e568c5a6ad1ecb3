#pragma once
// The opening serial of a battle screen: moved at every opening and closing, so a delayed step, a tween's end
// or a drag that began in another opening does nothing. A screen owns one; its steps die with the screen.
#include <functional>

#include "engine/core/Liveness.h"

namespace eng {
class Node;
}

class BattleSerial {
  public:
    int Value() const { return serial_; }
    // A new opening, or the closing of the present one.
    void Next() { ++serial_; }
    // Reads true while the screen exists and no opening or closing has come since the call.
    std::function<bool()> Current() const;
    // A delay tied to owner whose step runs only while the opening of the call is still the current one.
    void Later(float seconds, std::function<void()> step, eng::Node* owner) const;

  private:
    int serial_ = 0;
    eng::Liveness alive_;
};
