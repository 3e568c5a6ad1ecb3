#pragma once
// The simulated device's screen, in screen pixels (origin bottom-left). The host sets it; everything in the
// UI (cameras, canvas scalers, pointer events) reads it. Default 1080 x 1920 at 440 dpi.
namespace eng {

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // width and height must be positive (they divide); dpi may be 0 (some devices report none).
    // Throws std::invalid_argument naming the bad value.
    static void Set(int width, int height, float dpi);
    // Back to 1080 x 1920 at 440 dpi (tests).
    static void Reset();
};

}  // namespace eng
