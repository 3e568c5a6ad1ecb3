#pragma once
// The tutorial's step machine (placeholder: fills the screen at start and holds the frame images).
namespace eng {
class Canvas;
class Image;
class Node;
}  // namespace eng

class Guide;

class GuideConfig {
  public:
    GuideConfig(eng::Node* root, eng::Canvas* canvas, Guide& guide);
    ~GuideConfig();
    GuideConfig(const GuideConfig&) = delete;
    GuideConfig& operator=(const GuideConfig&) = delete;

    // Called by the overlay before its first frame.
    void Start();

    Guide& guide;
    eng::Image* rectImg = nullptr;     // "rectLightImg", the rectangle frame
    eng::Image* capsuleImg = nullptr;  // "circleLightImg", the circle frame
};
