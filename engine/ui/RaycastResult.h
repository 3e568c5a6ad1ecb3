#pragma once
// One UI element under a screen point, as EventSystem::RaycastAll returns them (topmost first).
#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Node;
class Graphic;

struct RaycastResult {
    Ref<Node> node;  // the hit graphic's node
    Ref<Graphic> graphic;
    int depth = -1;       // draw order: higher draws later, on top
    Vec2 screenPosition;  // screen pixels
    Vec3 worldPosition;   // the screen point in world units, on the canvas plane (z 0)
    bool isValid() const { return node.get() != nullptr; }
};

}  // namespace eng
