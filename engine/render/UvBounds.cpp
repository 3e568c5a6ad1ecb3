#include "engine/render/UvBounds.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// One axis: [a, b] on a texture of n texels, half a texel in.
void Axis(float a, float b, int n, float& lo, float& hi) {
    if (!(std::isfinite(a) && std::isfinite(b))) a = 0, b = 1;
    lo = std::clamp(std::min(a, b), 0.0f, 1.0f);
    hi = std::clamp(std::max(a, b), 0.0f, 1.0f);
    if (n <= 0) return;
    const float half = 0.5f / static_cast<float>(n);
    if (hi - lo >= 2 * half) {
        lo += half;
        hi -= half;
        return;
    }
    // Less than a texel: the middle of the texel its centre falls in.
    const float texel =
        std::min(std::floor((lo + hi) * 0.5f * static_cast<float>(n)), static_cast<float>(n - 1));
    lo = hi = (texel + 0.5f) / static_cast<float>(n);
}

}  // namespace

UvBounds UvBounds::Inside(Vec2 a, Vec2 b, int width, int height) {
    UvBounds r;
    Axis(a.x, b.x, width, r.lo.x, r.hi.x);
    Axis(a.y, b.y, height, r.lo.y, r.hi.y);
    return r;
}

Vec2 UvBounds::Clamp(Vec2 uv) const {
    // A NaN lands on the low edge rather than passing through.
    const float u = uv.x >= lo.x ? std::min(uv.x, hi.x) : lo.x;
    const float v = uv.y >= lo.y ? std::min(uv.y, hi.y) : lo.y;
    return {u, v};
}

}  // namespace eng
