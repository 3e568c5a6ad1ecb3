#pragma once
// Implemented by a component on an element that covers the screen but hands taps on one chosen node through
// to it (a dimmed overlay with a lit hole). Tap checks of tests and scripts ask it, so a tap aimed at the
// lit node counts as reaching it although the overlay lies on top.
namespace eng {

class Node;

class ITapPassThrough {
  public:
    virtual ~ITapPassThrough() = default;
    // The node a tap on this element is passed to right now, or nullptr when it passes none.
    virtual Node* PassThroughTarget() const = 0;
};

}  // namespace eng
