#pragma once
// The tutorial spotlight: an image whose material has shader "spotlight" draws its colour (the dimming) over
// its rectangle except for a hole. The hole is read each frame from these material parameters, all in the
// canvas root's local coordinates (canvas units, origin at the canvas centre):
//   "_MaskType"  float    0 circle, 1 rectangle, 2 none (the whole rectangle is dimmed)
//   "_Center"    vector   hole centre (x, y, 0, 0)
//   "_Silder"    float    circle radius (0: no hole, the screen is filled)
//   "_SliderX"   float    rectangle half-width
//   "_SliderY"   float    rectangle half-height
// The image's sprite is not drawn: the spotlight is a flat dim of the image's colour and alpha.
#include <string_view>

namespace eng::spotlight {

inline constexpr std::string_view kShader = "spotlight";
inline constexpr std::string_view kMaskType = "_MaskType";
inline constexpr std::string_view kCenter = "_Center";
inline constexpr std::string_view kRadius = "_Silder";
inline constexpr std::string_view kHalfWidth = "_SliderX";
inline constexpr std::string_view kHalfHeight = "_SliderY";

enum class MaskType { Circle = 0, Rect = 1, None = 2 };

}  // namespace eng::spotlight
