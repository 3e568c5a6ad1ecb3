// The texture coordinates the drawer hands SDL's software rasteriser for rotated and scaled meshes: inside
// their sprite, and in triangles small enough that its texel arithmetic does not overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/TriangleSplit.h"
#include "engine/render/UvBounds.h"

namespace eng {
namespace {

// Twice the signed area of the triangle: the sign gives the winding, and 0 means the points lie on
// one line. For (0, 0), (0, 1920), (1080, 1920) it is 0 x 1920 - 1080 x 1920 = -2073600.
double Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (static_cast<double>(b.x) - a.x) * (c.y - a.y) - (static_cast<double>(c.x) - a.x) * (b.y - a.y);
}

TEST(TexelReads, UvsStayHalfATexelInsideTheSprite) {
    struct Case {
        const char* what;
        Vec2 a, b;
        int w, h;
        Vec2 lo, hi;
    };
    // Half a texel is 0.5 / size: 0.005 at 100 wide and 0.0125 at 40 high, so 0.5 becomes 0.505
    // and 0.75 becomes 0.7625. The narrow case spans 5.2 to 5.25 texels of 10, within texel 5,
    // whose middle is 0.55.
    const Case cases[] = {
        {"a sprite on the page's bottom and right edges",
         {0.5f, 0.75f},
         {1, 1},
         100,
         40,
         {0.505f, 0.7625f},
         {0.995f, 0.9875f}},
        {"corners given the other way round",
         {1, 1},
         {0.5f, 0.75f},
         100,
         40,
         {0.505f, 0.7625f},
         {0.995f, 0.9875f}},
        {"a whole texture (a text run)", {0, 0}, {1, 1}, 10, 10, {0.05f, 0.05f}, {0.95f, 0.95f}},
        {"past the texture: cut to it first", {-1, -1}, {2, 2}, 10, 10, {0.05f, 0.05f}, {0.95f, 0.95f}},
        {"narrower than a texel: its texel's middle",
         {0.52f, 0},
         {0.525f, 1},
         10,
         10,
         {0.55f, 0.05f},
         {0.55f, 0.95f}},
        {"no texture: left as given", {0.25f, 0}, {0.75f, 1}, 0, 0, {0.25f, 0}, {0.75f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UvBounds b = UvBounds::Inside(c.a, c.b, c.w, c.h);
        EXPECT_NEAR(b.lo.x, c.lo.x, 1e-6);
        EXPECT_NEAR(b.lo.y, c.lo.y, 1e-6);
        EXPECT_NEAR(b.hi.x, c.hi.x, 1e-6);
        EXPECT_NEAR(b.hi.y, c.hi.y, 1e-6);
        // Probes outside, on the corner, inside and not a number. Comparisons with NaN are false,
        // so the check passes only if Clamp turns it into a real coordinate.
        for (Vec2 uv : {Vec2{-5, 0.5f}, Vec2{1, 1}, Vec2{NAN, NAN}, Vec2{0.6f, 0.8f}}) {
            const Vec2 in = b.Clamp(uv);
            EXPECT_TRUE(in.x >= b.lo.x && in.x <= b.hi.x && in.y >= b.lo.y && in.y <= b.hi.y)
                << uv.x << "," << uv.y << " -> " << in.x << "," << in.y;
        }
    }
}

TEST(TexelReads, LargeTexturedTrianglesAreHalvedUntilTheRasteriserHoldsThemAndMapAsBefore) {
    struct Case {
        const char* what;
        MeshVertex a, b, c;
        int w, h;
        bool split;
    };
    // The corners differ in colour so that interpolation can be checked: green is 1 in white and 0
    // in red.
    const Color white = Color::White(), red{1, 0, 0, 0.5f};
    const Case cases[] = {
        // The middle of a swinging poster's nine slices, seen to crash the sanitizer build.
        {"a rotated poster slice far down a 2048 x 1780 page",
         {{334.922f, 1724.082f}, {0.551758f, 0.971910f}, white},
         {{933.549f, 1596.840f}, {0.622070f, 0.971910f}, white},
         {{731.459f, 646.080f}, {0.622070f, 0.840449f}, red},
         2048,
         1780,
         true},
        {"the whole screen from a 4096 page, other winding",
         {{0, 0}, {0, 0}, white},
         {{0, 1920}, {0, 1}, red},
         {{1080, 1920}, {1, 1}, white},
         4096,
         4096,
         true},
        {"a small icon",
         {{10, 10}, {0.9f, 0.9f}, white},
         {{60, 10}, {1, 0.9f}, white},
         {{60, 60}, {1, 1}, white},
         2048,
         2048,
         false},
        {"a line (no area)",
         {{0, 0}, {0, 0}, white},
         {{500, 500}, {1, 1}, white},
         {{1000, 1000}, {1, 1}, white},
         4096,
         4096,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TriangleSplit::TooLarge(c.a, c.b, c.c, c.w, c.h), c.split);
        std::vector<MeshVertex> v{c.a, c.b, c.c};
        std::vector<int> idx{0, 1, 2};
        // Splits in place: new corners go into v and idx lists the resulting triangles. One that
        // already fits stays a single triangle.
        TriangleSplit::Apply(v, idx, c.w, c.h);
        ASSERT_EQ(idx.size() % 3, 0u);
        EXPECT_EQ(idx.size() > 3, c.split);
        const double whole = Cross(c.a.pos, c.b.pos, c.c.pos);
        double sum = 0;
        for (size_t i = 0; i < idx.size(); i += 3) {
            const MeshVertex &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
            EXPECT_FALSE(TriangleSplit::TooLarge(p, q, r, c.w, c.h) && c.split);
            const double part = Cross(p.pos, q.pos, r.pos);
            // Pieces turn the same way as the whole or have no area. This also keeps the sum
            // honest, since an overlap cannot be cancelled by a piece of opposite sign.
            EXPECT_GE(part * whole, 0) << "the winding is kept";
            sum += part;
        }
        // The tolerance grows with the triangle: for the whole-screen case, 2073600 x 1e-5 is
        // about 21. The small constant covers the line, whose area is 0.
        EXPECT_NEAR(sum, whole, std::fabs(whole) * 1e-5 + 1e-3) << "the halves cover the triangle once";
        // Every new corner maps where the original triangle's linear map puts it.
        if (whole == 0) continue;
        // Goes over the original corners as well as the new ones. The line was skipped above
        // because its zero area would be the divisor here.
        for (const MeshVertex& m : v) {
            // Barycentric weights: each is the area left when m replaces one corner, divided by
            // the whole. At corner a they are 1, 0, 0; midway between a and b they are 0.5, 0.5,
            // 0, so green between white and red is 0.5.
            const double l1 = Cross(m.pos, c.b.pos, c.c.pos) / whole,
                         l2 = Cross(c.a.pos, m.pos, c.c.pos) / whole, l3 = 1 - l1 - l2;
            EXPECT_NEAR(m.uv.x, l1 * c.a.uv.x + l2 * c.b.uv.x + l3 * c.c.uv.x, 1e-4);
            EXPECT_NEAR(m.uv.y, l1 * c.a.uv.y + l2 * c.b.uv.y + l3 * c.c.uv.y, 1e-4);
            EXPECT_NEAR(m.color.g, l1 * c.a.color.g + l2 * c.b.color.g + l3 * c.c.color.g, 1e-4);
        }
    }
}

}  // namespace
}  // namespace eng
