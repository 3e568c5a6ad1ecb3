/*
 * Appends the vertices and triangles that show an image's rectangle to the mesh passed in, which
 * is never cleared here. Build is the entry point: it may first shrink the rectangle to the
 * sprite's aspect, then picks one shape by image type. The flat shapes go out as quads, while the
 * radial fill adds separate vertices and triangles around a centre. Local y points up and v points
 * down, so the lower edge is paired with v1 throughout.
 */
#include "engine/render/ImageMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// uv of a local point, linear over the rectangle.
Vec2 UvAt(Vec2 p, Vec2 lo, Vec2 hi, const SpriteFrame& f) {
    // A side of zero length would divide by zero, so every point on it takes u0 or v1 instead.
    const float tx = hi.x != lo.x ? (p.x - lo.x) / (hi.x - lo.x) : 0;
    const float ty = hi.y != lo.y ? (p.y - lo.y) / (hi.y - lo.y) : 0;
    return {f.u0 + (f.u1 - f.u0) * tx, f.v1 + (f.v0 - f.v1) * ty};
}

void QuadByUv(Vec2 lo, Vec2 hi, Vec2 rectLo, Vec2 rectHi, const SpriteFrame& f, Color color, Mesh& out) {
    out.AddQuad(lo, hi, UvAt(lo, rectLo, rectHi, f), UvAt(hi, rectLo, rectHi, f), color);
}

// Where the ray from c at angle a leaves the rectangle lo..hi (c inside).
Vec2 RayExit(Vec2 c, float a, Vec2 lo, Vec2 hi) {
    const float dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    // Each side the ray heads towards gives a distance, and the nearest one wins. From (50, 50) in
    // a 0..100 square at 45 degrees both give about 70.7, so the exit is the corner (100, 100).
    // Components within 1e-7 of zero skip the division, and the final clamp pulls rounding errors
    // back onto the border.
    if (dx > 1e-7f) t = std::min(t, (hi.x - c.x) / dx);
    if (dx < -1e-7f) t = std::min(t, (lo.x - c.x) / dx);
    if (dy > 1e-7f) t = std::min(t, (hi.y - c.y) / dy);
    if (dy < -1e-7f) t = std::min(t, (lo.y - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {Clamp(c.x + dx * t, lo.x, hi.x), Clamp(c.y + dy * t, lo.y, hi.y)};
}

}  // namespace

void ImageMesh::FitAspect(Vec2& lo, Vec2& hi, Vec2 spriteSize) {
    const float w = hi.x - lo.x, h = hi.y - lo.y;
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || w <= 0 || h <= 0) return;
    const float aspect = spriteSize.x / spriteSize.y;
    // The side that is too long is cut around its middle. A square sprite in a rectangle from (0,
    // 0) to (200, 100) has 2 > 1, so the new width is 100 and x runs from 50 to 150.
    if (w / h > aspect) {
        const float nw = h * aspect, cx = (lo.x + hi.x) * 0.5f;
        lo.x = cx - nw * 0.5f;
        hi.x = cx + nw * 0.5f;
    } else {
        const float nh = w / aspect, cy = (lo.y + hi.y) * 0.5f;
        lo.y = cy - nh * 0.5f;
        hi.y = cy + nh * 0.5f;
    }
}

void ImageMesh::Simple(Vec2 lo, Vec2 hi, const SpriteFrame& f, Color color, Mesh& out) {
    out.AddQuad(lo, hi, {f.u0, f.v1}, {f.u1, f.v0}, color);
}

void ImageMesh::Sliced(Vec2 lo, Vec2 hi, const SpriteFrame& f, Color color, Mesh& out) {
    float l = f.border[0], b = f.border[1], r = f.border[2], t = f.border[3];
    const float w = std::fabs(hi.x - lo.x), h = std::fabs(hi.y - lo.y);
    // With left and right borders of 30 in a width of 40, k is 40 / 60 and each becomes 20. The
    // texture coordinates below still use the full border, so the corner art is squeezed rather
    // than cropped.
    if (l + r > w && l + r > 0) {
        const float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > h && b + t > 0) {
        const float k = h / (b + t);
        b *= k;
        t *= k;
    }
    const float sw = f.size.x > 0 ? f.size.x : 1, sh = f.size.y > 0 ? f.size.y : 1;
    const float du = (f.u1 - f.u0) / sw, dv = (f.v1 - f.v0) / sh;  // per pixel
    const float xs[4] = {lo.x, lo.x + l, hi.x - r, hi.x};
    const float us[4] = {f.u0, f.u0 + f.border[0] * du, f.u1 - f.border[2] * du, f.u1};
    const float ys[4] = {lo.y, lo.y + b, hi.y - t, hi.y};
    const float vs[4] = {f.v1, f.v1 - f.border[1] * dv, f.v0 + f.border[3] * dv, f.v0};
    // Without borders the outer rows and columns have no size and AddQuad drops them, which leaves
    // a single quad.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            out.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                        color);
}

void ImageMesh::FilledLinear(Vec2 lo, Vec2 hi, const SpriteFrame& f, bool vertical, int origin, float amount,
                             Color color, Mesh& out) {
    amount = Clamp01(amount);
    if (amount <= 0) return;
    Vec2 a = lo, b = hi;
    if (!vertical) {
        // Origin 1 keeps the high edge fixed, and other values keep the low edge. For a width of
        // 200 and an amount of 0.25, origin 1 draws only the last 50 units.
        const float w = (hi.x - lo.x) * amount;
        if (origin == 1)
            a.x = hi.x - w;
        else
            b.x = lo.x + w;
    } else {
        const float h = (hi.y - lo.y) * amount;
        if (origin == 1)
            a.y = hi.y - h;
        else
            b.y = lo.y + h;
    }
    // The coordinates are taken against the whole rectangle, so a partial fill crops the sprite
    // instead of squeezing it.
    QuadByUv(a, b, lo, hi, f, color, out);
}

void ImageMesh::FilledRadial(Vec2 lo, Vec2 hi, const SpriteFrame& f, int origin, bool clockwise, float amount,
                             Color color, Mesh& out) {
    amount = Clamp01(amount);
    if (amount <= 0 || lo.x == hi.x || lo.y == hi.y) return;
    const Vec2 c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    // The double modulo brings a negative origin into 0..3 too: -1 becomes 3.
    const float a0 = kStart[((origin % 4) + 4) % 4];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * kTwoPi;
    // Sweep parameters where the wedge's edge passes a corner: between two of them the rectangle's border is
    // a straight segment, so one triangle per step is exact.
    std::vector<float> steps{0};
    const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (Vec2 k : corners) {
        // Expresses the corner as an angle travelled from the start in the fill direction, within
        // one turn. In a square filled counterclockwise from the bottom by 0.25, the sweep is 90
        // degrees. The lower right corner lies at 45 and is kept, the upper right lies at 135 and
        // is not, so the steps 0, 45 and 90 make two triangles.
        float s = (std::atan2(k.y - c.y, k.x - c.x) - a0) * dir;
        s = std::fmod(s, kTwoPi);
        if (s < 0) s += kTwoPi;
        if (s > 0 && s < sweep) steps.push_back(s);
    }
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());
    const int centre = out.Add(c, UvAt(c, lo, hi, f), color);
    int prev = -1;
    for (float s : steps) {
        const Vec2 p = RayExit(c, a0 + dir * s, lo, hi);
        const int idx = out.Add(p, UvAt(p, lo, hi, f), color);
        if (prev >= 0) out.AddTriangle(centre, prev, idx);
        prev = idx;
    }
}

void ImageMesh::Build(const Image& image, Vec2 lo, Vec2 hi, const SpriteFrame* frame, Color color,
                      Mesh& out) {
    const SpriteFrame plain;
    const SpriteFrame& f = frame ? *frame : plain;
    // The fit comes before the fill, so a fill amount counts along the fitted rectangle. Sliced
    // images are left out and stretch over the whole rectangle.
    if (frame && image.preserveAspect && image.type != Image::Type::Sliced) FitAspect(lo, hi, frame->size);
    switch (image.type) {
        case Image::Type::Simple:
            Simple(lo, hi, f, color, out);
            break;
        case Image::Type::Sliced:
            if (frame)
                Sliced(lo, hi, f, color, out);
            else
                Simple(lo, hi, f, color, out);
            break;
        case Image::Type::Filled:
            if (image.fillMethod == Image::FillMethod::Radial360)
                FilledRadial(lo, hi, f, image.fillOrigin, image.fillClockwise, image.FillAmountClamped(),
                             color, out);
            else
                FilledLinear(lo, hi, f, image.fillMethod == Image::FillMethod::Vertical, image.fillOrigin,
                             image.FillAmountClamped(), color, out);
            break;
    }
}

}  // namespace eng
