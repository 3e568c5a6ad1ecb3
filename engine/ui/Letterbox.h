#pragma once
// Where the simulated device's screen sits in a window of another shape: the largest rectangle of the
// device's proportions that fits, centred, with black bars on the two other sides. The renderer draws into
// it and the desktop host maps the mouse through it, so both agree on every pixel.
namespace eng {

struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0;  // in the outer area's pixels, origin top-left

    // outerW x outerH: the window (or its drawable pixels); innerW x innerH: the device. Sizes below 1
    // count as 1.
    static Letterbox Fit(int outerW, int outerH, int innerW, int innerH);
    bool Fills(int outerW, int outerH) const { return x == 0 && y == 0 && w == outerW && h == outerH; }
};

}  // namespace eng
