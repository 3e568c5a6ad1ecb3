/*
 * Cuts triangles whose area times largest texel coordinate passes kMaxAreaTimesTexel into halves
 * until each piece fits. Apply scans first and leaves both vectors untouched when nothing is too
 * large; otherwise it appends midpoints to vertices and rebuilds indices in the original triangle
 * order. A midpoint's texel coordinate is no larger than the larger of its two ends, so each cut
 * at least halves the product.
 */
#include "engine/render/TriangleSplit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {

double Area(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const double cross = (static_cast<double>(b.pos.x) - a.pos.x) * (static_cast<double>(c.pos.y) - a.pos.y) -
                         (static_cast<double>(c.pos.x) - a.pos.x) * (static_cast<double>(b.pos.y) - a.pos.y);
    return std::fabs(cross) * 0.5;
}

double LargestTexel(const MeshVertex& v, int width, int height) {
    return std::max(std::fabs(static_cast<double>(v.uv.x) * width),
                    std::fabs(static_cast<double>(v.uv.y) * height));
}

double Length2(Vec2 a, Vec2 b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

MeshVertex Middle(const MeshVertex& a, const MeshVertex& b) {
    return {(a.pos + b.pos) * 0.5f, (a.uv + b.uv) * 0.5f, Color::Lerp(a.color, b.color, 0.5f)};
}

}  // namespace

bool TriangleSplit::TooLarge(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, int width,
                             int height) {
    const double texel = std::max(
        {LargestTexel(a, width, height), LargestTexel(b, width, height), LargestTexel(c, width, height)});
    // An area of 60000 at texel 2047 gives 122880000, above the limit of 67108864; one cut gives
    // at most 61440000, which fits. The + 1 keeps the area counting when the texel is 0.
    return Area(a, b, c) * (texel + 1) > kMaxAreaTimesTexel;
}

void TriangleSplit::Apply(std::vector<MeshVertex>& vertices, std::vector<int>& indices, int width,
                          int height) {
    if (width <= 0 || height <= 0) return;
    bool any = false;
    for (size_t i = 0; i + 2 < indices.size() && !any; i += 3)
        any =
            TooLarge(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], width, height);
    if (!any) return;
    std::vector<int> out;
    out.reserve(indices.size() * 2);
    std::vector<std::array<int, 3>> todo;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        todo.push_back({indices[i], indices[i + 1], indices[i + 2]});
        while (!todo.empty()) {
            const std::array<int, 3> t = todo.back();
            todo.pop_back();
            const MeshVertex &a = vertices[t[0]], &b = vertices[t[1]], &c = vertices[t[2]];
            if (!TooLarge(a, b, c, width, height)) {
                out.insert(out.end(), t.begin(), t.end());
                continue;
            }
            // Halved at its longest edge, so the halves do not grow thin; each half keeps the winding.
            const double ab = Length2(a.pos, b.pos), bc = Length2(b.pos, c.pos), ca = Length2(c.pos, a.pos);
            // With squared lengths ab 9, bc 16 and ca 25, k is 2, so p is c, q is a and r is b.
            const int k = ab >= bc && ab >= ca ? 0 : (bc >= ca ? 1 : 2);
            const int p = t[k], q = t[(k + 1) % 3], r = t[(k + 2) % 3];
            // The push may move the vector's storage, so a, b and c must not be used after it; the
            // indices stay good.
            vertices.push_back(Middle(vertices[p], vertices[q]));
            const int m = static_cast<int>(vertices.size()) - 1;
            todo.push_back({p, m, r});
            todo.push_back({m, q, r});
        }
    }
    indices = std::move(out);
}

}  // namespace eng
