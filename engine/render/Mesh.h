#pragma once
// Triangles in a node's local space (canvas units, y up) with texture coordinates and a colour per vertex.
// The drawer maps them to the screen through the node's transform, so rotation and mirroring come for free.
#include <vector>

#include "engine/base/Math.h"

namespace eng {

struct MeshVertex {
    Vec2 pos;
    Vec2 uv;  // 0..1 on the texture, v down (row 0 is the top of the texture)
    Color color;
};

// An axis-aligned rectangle of the mesh, kept beside its two triangles: when the node is not rotated the
// drawer copies it as a rectangle, which maps texels exactly (the software rasteriser's triangles shear large
// textures along their diagonal).
struct MeshQuad {
    Vec2 lo, hi, uvLo, uvHi;
    Color color;
};

class Mesh {
  public:
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    std::vector<MeshQuad> quads;
    bool onlyQuads = true;  // every triangle belongs to one of `quads`
    // The rectangle of the texture the mesh samples (its sprite's; 0..1, v down): the drawer keeps every
    // triangle's texture coordinates inside it.
    Vec2 uvMin{0, 0}, uvMax{1, 1};

    bool empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
        quads.clear();
        onlyQuads = true;
        uvMin = {0, 0};
        uvMax = {1, 1};
    }
    int Add(Vec2 pos, Vec2 uv, Color color);
    // A quad from the rectangle lo..hi with uvLo at lo and uvHi at hi (both may be flipped).
    void AddQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color);
    void AddTriangle(int a, int b, int c);
    // A convex polygon as a fan (points in order, either winding).
    void AddConvex(const std::vector<Vec2>& points, Color color);
    // Area covered by the triangles (each counted once; tests and sanity checks).
    float Area() const;
};

}  // namespace eng
