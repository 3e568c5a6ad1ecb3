#pragma once
// Clips the children of its node to the node's rectangle: outside it they are not drawn and not hit by taps.
// Masks nest (the visible area is the intersection). Rectangles are taken axis-aligned in world space (masks
// are not rotated in this game).
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class Node;

class RectMask final : public ComponentOf<RectMask> {
  public:
    static constexpr uint32_t kKind = kind::RectMask;
    RectMask() { AddKind(kKind); }
    struct WorldRect {
        float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
        bool empty() const { return xMax < xMin || yMax < yMin; }
    };
    // The world rect of this mask's node.
    WorldRect worldRect() const;
    // The visible area for a node: the intersection of the rects of every enabled RectMask on its strict
    // ancestors (a mask clips its children, not its own node). False when no mask clips n.
    static bool ClipFor(const Node* n, WorldRect& out);
    const char* TypeName() const override { return "RectMask"; }
};

}  // namespace eng
