#pragma once
// Scales a root canvas with the screen size: the canvas is designed for referenceResolution and the screen is
// matched by width (matchWidthOrHeight 0), by height (1), or in between on a logarithmic blend:
//   scaleFactor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
//   canvas size = screen size / scaleFactor
// A reference size that is not positive gives scaleFactor 1 (and logs an error naming the scaler).
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class CanvasScaler final : public ComponentOf<CanvasScaler> {
  public:
    static constexpr uint32_t kKind = kind::CanvasScaler;
    CanvasScaler() { AddKind(kKind); }
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // clamped to 0..1 when used

    // Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // Fits the canvas on this node to the screen now (tweaks to the fields apply at once).
    void Apply();
    void OnEnable() override { Apply(); }
    const char* TypeName() const override { return "CanvasScaler"; }
};

}  // namespace eng
