#pragma once
// Screen <-> rectangle conversions. A camera of nullptr means the screen point is taken as a world point
// (x, y) and projected straight onto the rectangle's plane.
#include "engine/base/Math.h"

namespace eng {

class Node;
class Camera;

class RectUtility {
  public:
    // True when the screen point falls inside rect's own rectangle.
    static bool RectangleContainsScreenPoint(const Node& rect, Vec2 screenPoint, const Camera* camera);
    // The screen point as a local point of rect (relative to its pivot, canvas units). False when rect is
    // degenerate (scale 0) and has no local point.
    static bool ScreenPointToLocalPointInRectangle(const Node& rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec2& localPoint);
    // The screen point as a world point on rect's plane (z of rect's world position).
    static bool ScreenPointToWorldPointInRectangle(const Node& rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec3& worldPoint);
    // True when x or y scale is 0 on n or any ancestor: the node is hidden (drawn nowhere, never hit).
    static bool IsScaledToZero(const Node& n);
};

}  // namespace eng
