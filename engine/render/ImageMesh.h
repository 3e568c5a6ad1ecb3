#pragma once
// The triangles of an Image in its node's local space: simple, nine-sliced, or filled (horizontal, vertical,
// radial 360). Pure geometry, no SDL: the drawer adds the texture.
#include "engine/base/Math.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Image.h"

namespace eng {

// Where a sprite sits on its texture.
struct SpriteFrame {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // left, top, right, bottom in 0..1 (v down)
    Vec2 size{1, 1};                       // pixels
    float border[4] = {0, 0, 0, 0};        // nine-slice borders in pixels: left, bottom, right, top
};

class ImageMesh {
  public:
    // The image's rectangle is lo..hi (local units). frame nullptr: a plain rectangle (uv 0..1).
    static void Build(const Image& image, Vec2 lo, Vec2 hi, const SpriteFrame* frame, Color color, Mesh& out);

    static void Simple(Vec2 lo, Vec2 hi, const SpriteFrame& f, Color color, Mesh& out);
    // Borders keep their pixel size (1 pixel = 1 canvas unit); a rectangle smaller than two borders shrinks
    // them in proportion so the corners never overlap.
    static void Sliced(Vec2 lo, Vec2 hi, const SpriteFrame& f, Color color, Mesh& out);
    static void FilledLinear(Vec2 lo, Vec2 hi, const SpriteFrame& f, bool vertical, int origin, float amount,
                             Color color, Mesh& out);
    // origin: 0 bottom, 1 right, 2 top, 3 left; the visible wedge starts there and grows clockwise or not.
    static void FilledRadial(Vec2 lo, Vec2 hi, const SpriteFrame& f, int origin, bool clockwise, float amount,
                             Color color, Mesh& out);
    // The largest rectangle with the sprite's aspect inside lo..hi, centred.
    static void FitAspect(Vec2& lo, Vec2& hi, Vec2 spriteSize);
};

}  // namespace eng
