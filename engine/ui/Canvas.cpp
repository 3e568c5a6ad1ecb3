/*
 * Fits a root canvas to the screen and works out which canvas governs sorting and scale. All of
 * these questions are answered by climbing from canvas to canvas with ParentCanvas. Refresh
 * depends on scaleFactor, which asks the scaler on the root's node.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/Screen.h"

namespace eng {

namespace {
const Canvas* ParentCanvas(const Canvas& c) {
    const Node* n = c.node();
    return n && n->parent() ? n->parent()->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Stops at the first overriding canvas, or at the root when none overrides.
    while (!c->overrideSorting) {
        const Canvas* p = ParentCanvas(*c);
        if (!p) break;
        c = p;
    }
    return c;
}

float Canvas::scaleFactor() const {
    // Overriding canvases are climbed past as well: only the root's scaler sets the scale.
    const Canvas* root = this;
    while (const Canvas* p = ParentCanvas(*root)) root = p;
    const auto* scaler = root->node() ? root->node()->GetComponent<CanvasScaler>() : nullptr;
    return scaler && scaler->enabled() ? scaler->ScaleFactor() : 1.0f;
}

Vec2 Canvas::size() const {
    return node() ? node()->RectSize() : Vec2{};
}

void Canvas::Refresh() {
    Node* n = node();
    if (!n || !isRootCanvas()) return;
    float k = scaleFactor();
    Vec2 sz{Screen::width() / k, Screen::height() / k};
    n->anchorMin = n->anchorMax = n->pivot = Vec2{0.5f, 0.5f};
    n->anchoredPosition = Vec2{0, 0};
    n->sizeDelta = sz;
    // At height 1920 the scale is 10 / 1920, so the full height spans 10 world units.
    float s = 10.0f / sz.y;
    Affine m;
    m.a = s;
    m.d = s;
    n->SetRootTransform(m);
}

void Canvas::Awake() {
    LayoutSystem::Ensure();
    // Asking for the service creates it, so pointer input is handled once a canvas has woken.
    if (Engine::HasCurrent()) Engine::Current().Service<EventSystem>();
    Refresh();
}

}  // namespace eng
