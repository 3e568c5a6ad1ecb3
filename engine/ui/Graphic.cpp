/*
 * Supplies what a graphic needs to be drawn and hit: its material, its canvas and its hit test.
 * Without a node it has no canvas and is never hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectUtility.h"

namespace eng {

const MaterialPtr& Graphic::DefaultMaterial() {
    // Built on first use, then shared by every caller.
    static const MaterialPtr def = std::make_shared<Material>("Default", "default");
    return def;
}

const MaterialPtr& Graphic::materialForRendering() const {
    return material ? material : DefaultMaterial();
}

Canvas* Graphic::canvas() const {
    return node() ? node()->GetComponentInParent<Canvas>() : nullptr;
}

bool Graphic::ContainsScreenPoint(Vec2 screenPoint, const Camera* camera) const {
    return node() && RectUtility::RectangleContainsScreenPoint(*node(), screenPoint, camera);
}

}  // namespace eng
