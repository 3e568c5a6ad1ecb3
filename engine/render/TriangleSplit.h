#pragma once
// Textured triangles cut small enough for SDL's software rasteriser. It works out a pixel's texel from a
// corner's texel coordinate times eight times the triangle's area (fixed point, half-pixel steps) in 32 bits:
// a large rotated triangle sampling far into a large atlas page overflows that, and the texel it then reads
// lies anywhere in memory. Halving the triangles along their longest edge keeps the product in range and maps
// every pixel to the same texel as before (texture coordinates and colours are linear over a triangle).
#include <vector>

#include "engine/render/Mesh.h"

namespace eng {

class TriangleSplit {
  public:
    // The largest area (screen pixels) times texel coordinate (plus one) a triangle may have: a quarter of
    // what the rasteriser holds, for the rounding of corners to its fixed point.
    static constexpr double kMaxAreaTimesTexel = 2147483648.0 / 8 / 4;

    // Whether the triangle a b c (screen positions, texture coordinates in 0..1) overflows on a texture of
    // width x height texels.
    static bool TooLarge(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, int width,
                         int height);
    // Replaces every triangle of `indices` that is too large by halves that are not, adding their new corners
    // to `vertices`.
    static void Apply(std::vector<MeshVertex>& vertices, std::vector<int>& indices, int width, int height);
};

}  // namespace eng
