#pragma once
// An image: a sprite drawn simple, nine-sliced or filled (a progress bar or a radial cover).
//
// fillAmount is a public field so that tweens can drive it; every reader that matters (drawing,
// FillAmountClamped) clamps it to 0..1. Game code that steps it ("fill + 0.05, kept within 0..1 by the
// image") uses SetFillAmount, which stores the clamped value, so the field never drifts past 1 between reads.
#include "engine/res/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Image final : public Graphic {
  public:
    static constexpr uint32_t kKind = kind::Image;
    Image() { AddKind(kKind); }
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3
    // left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    SpritePtr sprite;  // none draws a plain rectangle of `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;

    float FillAmountClamped() const { return Clamp01(fillAmount); }
    void SetFillAmount(float v) { fillAmount = Clamp01(v); }
    // Sizes the node to the sprite's pixel size (1 pixel = 1 canvas unit): anchors collapse to anchorMin so
    // the size is exactly the sprite's. Without a sprite nothing changes.
    void SetNativeSize();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
    const char* TypeName() const override { return "Image"; }
};

}  // namespace eng
