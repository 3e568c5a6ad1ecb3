#pragma once
// Easing curves for tweens. Every curve maps 0 to 0 and 1 to 1; the back curves overshoot (s = 1.70158).
// The default easing, used by every tween whose easing is not set, is OutQuad.
namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for t in [0, 1] (t outside is clamped, NaN reads as 0).
float EaseValue(Ease ease, float t);

}  // namespace eng
