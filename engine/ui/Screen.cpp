/*
 * Keeps one screen size and dpi for the whole process, changed only through Set and Reset.
 */
#include "engine/ui/Screen.h"

#include <stdexcept>
#include <string>

namespace eng {
namespace {
int gWidth = 1080;
int gHeight = 1920;
float gDpi = 440;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
float Screen::dpi() {
    return gDpi;
}

void Screen::Set(int width, int height, float dpi) {
    // All checks come before the first store, so a throw leaves the previous values intact.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Screen::Set: the screen size must be positive, got " +
                                    std::to_string(width) + " x " + std::to_string(height));
    // Written this way, NaN is refused too.
    if (!(dpi >= 0))
        throw std::invalid_argument("Screen::Set: dpi must be 0 or more, got " + std::to_string(dpi));
    gWidth = width;
    gHeight = height;
    gDpi = dpi;
}

void Screen::Reset() {
    // Must match the initial values above.
    gWidth = 1080;
    gHeight = 1920;
    gDpi = 440;
}

}  // namespace eng
