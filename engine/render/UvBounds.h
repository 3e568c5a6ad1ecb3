#pragma once
// The texture coordinates a triangle may reach: its sprite's rectangle on a texture of w x h texels, half a
// texel in on every side. SDL's software renderer samples a triangle at floor(uv * size) with no clamp, so a
// vertex on the sprite's far edge (uv 1 on a page's last row or column) or the rounding of a rotated or scaled
// triangle would read past the sprite, and at a page's edge past the texture's memory.
#include "engine/base/Math.h"

namespace eng {

struct UvBounds {
    Vec2 lo, hi;  // 0..1, v down; lo <= hi

    // lo..hi is the sprite's rectangle in 0..1 (either corner first); it is cut to the texture first. A
    // rectangle narrower than one texel keeps its centre texel's middle.
    static UvBounds Inside(Vec2 a, Vec2 b, int width, int height);
    Vec2 Clamp(Vec2 uv) const;
};

}  // namespace eng
