/*
 * Builds an indexed triangle list and keeps a parallel list of plain rectangles. Add, AddTriangle
 * and AddConvex clear onlyQuads because their output has no entry in that list. AddQuad goes
 * through the file-local helpers instead, so the flag keeps its value.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace eng {

namespace {
int Push(Mesh& m, Vec2 pos, Vec2 uv, Color color) {
    m.vertices.push_back({pos, uv, color});
    return static_cast<int>(m.vertices.size()) - 1;
}
void Tri(Mesh& m, int a, int b, int c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}
}  // namespace

int Mesh::Add(Vec2 pos, Vec2 uv, Color color) {
    onlyQuads = false;
    return Push(*this, pos, uv, color);
}

void Mesh::AddTriangle(int a, int b, int c) {
    onlyQuads = false;
    Tri(*this, a, b, c);
}

void Mesh::AddQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color) {
    // An empty rectangle leaves no vertices, triangles or quad record.
    if (lo.x == hi.x || lo.y == hi.y) return;
    const int a = Push(*this, lo, uvLo, color);
    const int b = Push(*this, {hi.x, lo.y}, {uvHi.x, uvLo.y}, color);
    const int c = Push(*this, hi, uvHi, color);
    const int d = Push(*this, {lo.x, hi.y}, {uvLo.x, uvHi.y}, color);
    Tri(*this, a, b, c);
    Tri(*this, a, c, d);
    quads.push_back({lo, hi, uvLo, uvHi, color});
}

void Mesh::AddConvex(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3) return;
    onlyQuads = false;
    const int first = static_cast<int>(vertices.size());
    for (Vec2 p : points) Push(*this, p, {0, 0}, color);
    // Fans out from the first point: n points give n - 2 triangles, so a pentagon gives three.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) Tri(*this, first, first + i, first + i + 1);
}

float Mesh::Area() const {
    float sum = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = vertices[indices[i]].pos, b = vertices[indices[i + 1]].pos,
                   c = vertices[indices[i + 2]].pos;
        // The absolute value makes both windings count as positive; overlapping triangles add up.
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

}  // namespace eng
