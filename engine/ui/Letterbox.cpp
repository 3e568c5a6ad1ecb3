#include "engine/ui/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng {

Letterbox Letterbox::Fit(int outerW, int outerH, int innerW, int innerH) {
    outerW = std::max(1, outerW);
    outerH = std::max(1, outerH);
    innerW = std::max(1, innerW);
    innerH = std::max(1, innerH);
    Letterbox b;
    // Whichever side is the tighter fills the area exactly; the other is rounded (cross-multiplied in whole
    // numbers, so an exact fit such as 540 x 960 for 1080 x 1920 has no bars at all).
    if (static_cast<long long>(outerW) * innerH <= static_cast<long long>(outerH) * innerW) {
        b.w = outerW;
        b.h = static_cast<int>(
            std::clamp<long long>(std::llround(static_cast<double>(outerW) * innerH / innerW), 1, outerH));
    } else {
        b.h = outerH;
        b.w = static_cast<int>(
            std::clamp<long long>(std::llround(static_cast<double>(outerH) * innerW / innerH), 1, outerW));
    }
    b.x = (outerW - b.w) / 2;
    b.y = (outerH - b.h) / 2;
    return b;
}

}  // namespace eng
