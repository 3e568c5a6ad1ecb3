/*
 * Converts screen points for hit tests. RectangleContainsScreenPoint builds on the local
 * conversion, so a rect that has no local point contains nothing.
 */
#include "engine/ui/RectUtility.h"

#include "engine/core/Node.h"
#include "engine/ui/Camera.h"

namespace eng {

namespace {
Vec3 ToWorld(Vec2 screen, const Camera* camera) {
    return camera ? camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0)) : Vec3(screen.x, screen.y, 0);
}
}  // namespace

bool RectUtility::IsScaledToZero(const Node& n) {
    // Starts at n itself, as a zero scale anywhere up the chain flattens everything below it.
    for (const Node* p = &n; p; p = p->parent())
        if (p->localScale.x == 0 || p->localScale.y == 0) return true;
    return false;
}

bool RectUtility::ScreenPointToLocalPointInRectangle(const Node& rect, Vec2 screenPoint, const Camera* camera,
                                                     Vec2& localPoint) {
    Affine m = rect.LocalToWorld();
    // A zero determinant means the transform can't be inverted; localPoint is then left unwritten.
    if (m.a * m.d - m.b * m.c == 0) return false;
    // Orthographic projection along z: the point lands on the rect's plane whatever its depth.
    localPoint = rect.WorldToLocal(ToWorld(screenPoint, camera)).xy();
    return true;
}

bool RectUtility::ScreenPointToWorldPointInRectangle(const Node& rect, Vec2 screenPoint, const Camera* camera,
                                                     Vec3& worldPoint) {
    Affine m = rect.LocalToWorld();
    if (m.a * m.d - m.b * m.c == 0) return false;
    Vec3 w = ToWorld(screenPoint, camera);
    // Only x and y come from the screen point; depth is taken from the rect.
    worldPoint = Vec3(w.x, w.y, rect.position().z);
    return true;
}

bool RectUtility::RectangleContainsScreenPoint(const Node& rect, Vec2 screenPoint, const Camera* camera) {
    Vec2 p;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, p)) return false;
    Vec2 size = rect.RectSize();
    // Local points are measured from the pivot: width 200 with pivot.x 0.5 spans -100 to 100.
    // Edges count as inside, so touching rects both contain a point on their shared border.
    float x0 = -rect.pivot.x * size.x, y0 = -rect.pivot.y * size.y;
    return p.x >= x0 && p.x <= x0 + size.x && p.y >= y0 && p.y <= y0 + size.y;
}

}  // namespace eng
