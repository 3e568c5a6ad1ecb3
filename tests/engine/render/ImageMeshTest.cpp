/*
 * Checks the geometry that ImageMesh builds for filled, sliced and aspect-fitted images, without
 * drawing anything. The builders add to a Mesh, and the tests look at its area, its quads and
 * their texture coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ImageMesh.h"

namespace eng {
namespace {

// The rectangle is centred on the origin with y pointing up, so the sign of a coordinate tells
// which quarter it lies in.
const Vec2 kLo{-100, -50}, kHi{100, 50};  // a 200 x 100 rectangle

TEST(ImageMesh, RadialFillCoversItsShareOfTheRectangleFromEveryOrigin) {
    const SpriteFrame f;
    for (int origin = 0; origin < 4; ++origin)
        for (bool clockwise : {true, false})
            for (float amount : {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.8f, 1.0f}) {
                Mesh m;
                ImageMesh::FilledRadial(kLo, kHi, f, origin, clockwise, amount, Color::White(), m);
                // The wedge from the centre covers the angle's share of a rectangle only where the rectangle
                // is a square; for this 2:1 one compare with the exact wedge area summed over small steps.
                double expected = 0;
                // The start angles for origins 0 to 3 are bottom, right, top and left, counted
                // counter-clockwise from the positive x axis. A clockwise fill therefore goes down
                // in angle.
                const double a0[4] = {-M_PI / 2, 0, M_PI / 2, M_PI};
                const int steps = 20000;
                for (int i = 0; i < steps; ++i) {
                    const double t0 = amount * 2 * M_PI * i / steps, t1 = amount * 2 * M_PI * (i + 1) / steps;
                    const double dir = clockwise ? -1 : 1;
                    // Gives the distance from the centre to the rectangle's edge along an angle,
                    // by whichever side is met first. The 1e-12 guard avoids a division by almost
                    // zero when the ray runs parallel to a side.
                    auto exitDist = [](double a) {
                        const double dx = std::fabs(std::cos(a)), dy = std::fabs(std::sin(a));
                        return std::min(dx > 1e-12 ? 100 / dx : 1e30, dy > 1e-12 ? 50 / dy : 1e30);
                    };
                    const double r = exitDist(a0[origin] + dir * (t0 + t1) / 2);
                    // A thin wedge has the area r * r * angle / 2. For a quarter from the bottom
                    // the sum comes to about 100 * 50 = 5000.
                    expected += 0.5 * r * r * (t1 - t0);
                }
                // The tolerance of 25 is small against the full 20000, yet leaves room for float
                // rounding and the finite steps.
                EXPECT_NEAR(m.Area(), expected, 25.0)
                    << "origin " << origin << " clockwise " << clockwise << " amount " << amount;
            }
}

TEST(ImageMesh, RadialFillStartsAtItsOriginAndTurnsTheAskedWay) {
    // A quarter from the bottom, clockwise, covers the bottom-left quarter (from 6 o'clock towards 9).
    Mesh m;
    ImageMesh::FilledRadial(kLo, kHi, SpriteFrame{}, Image::RadialBottom, true, 0.25f, Color::White(), m);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_LE(v.pos.x, 0.001f);
        EXPECT_LE(v.pos.y, 0.001f);
    }
}

TEST(ImageMesh, LinearFillCutsFromItsOriginWithMatchingTextureCoordinates) {
    SpriteFrame f;
    f.u0 = 0.5f;
    f.u1 = 1.0f;
    Mesh m;
    ImageMesh::FilledLinear(kLo, kHi, f, false, Image::Right, 0.25f, Color::White(), m);
    ASSERT_EQ(m.quads.size(), 1u);
    // A quarter of 200 is 50 units, kept at the right: x runs from 50 to 100. The texture is cut
    // at the same place, three quarters along 0.5..1.0: 0.5 + 0.75 * 0.5 = 0.875.
    EXPECT_FLOAT_EQ(m.quads[0].lo.x, 50);
    EXPECT_FLOAT_EQ(m.quads[0].uvLo.x, 0.875f);
    EXPECT_FLOAT_EQ(m.quads[0].uvHi.x, 1.0f);
    Mesh over;
    ImageMesh::FilledLinear(kLo, kHi, f, true, Image::Bottom, 7.0f, Color::White(), over);  // clamped to 1
    EXPECT_FLOAT_EQ(over.Area(), 200 * 100);
}

TEST(ImageMesh, SlicedKeepsBordersAndShrinksThemWhenTheyDoNotFit) {
    SpriteFrame f;
    f.size = {64, 64};
    f.border[0] = f.border[1] = f.border[2] = f.border[3] = 16;
    Mesh m;
    ImageMesh::Sliced(kLo, kHi, f, Color::White(), m);
    EXPECT_EQ(m.quads.size(), 9u);
    EXPECT_FLOAT_EQ(m.quads[0].hi.x - m.quads[0].lo.x, 16);  // the corner keeps its 16 pixels
    EXPECT_FLOAT_EQ(m.Area(), 200 * 100);
    Mesh small;
    ImageMesh::Sliced({0, 0}, {20, 20}, f, Color::White(), small);  // 20 < 16 + 16
    // Two borders of 16 need 32 units but just 20 are there, so each shrinks to 16 * 20 / 32 = 10.
    // The area of 400 shows that the pieces do not overlap.
    EXPECT_FLOAT_EQ(small.quads[0].hi.x - small.quads[0].lo.x, 10);
    EXPECT_FLOAT_EQ(small.Area(), 400);
}

TEST(ImageMesh, PreserveAspectFitsTheSpriteInside) {
    Vec2 lo = kLo, hi = kHi;
    ImageMesh::FitAspect(lo, hi, {50, 50});
    // A square sprite is limited by the height of 100, so the width drops from 200 to 100 and
    // stays centred.
    EXPECT_FLOAT_EQ(hi.x - lo.x, 100);
    EXPECT_FLOAT_EQ(hi.y - lo.y, 100);
    EXPECT_FLOAT_EQ(lo.x + hi.x, 0);
}

}  // namespace
}  // namespace eng
