/*
 * Flattens node trees into one list of graphics in drawing order. Walk gathers graphics into one
 * batch per sorting canvas, then Collect sorts the batches and numbers the graphics across all of
 * them. Raycasts read the same list backwards, so a change of order here changes what taps hit as
 * well.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

Canvas* CanvasOn(const Node& n) {
    auto* c = n.GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

struct Batch {
    const Canvas* canvas;
    int order;
    int sceneIndex;  // ties keep scene order
    std::vector<Graphic*> graphics;
};

// Pre-order walk: graphics go to the current batch; a root or overriding canvas opens a batch of its own.
// Batches are referred to by index (the vector grows during the walk).
void Walk(Node& n, int batch, std::vector<Batch>& batches) {
    // An inactive node cuts off its whole subtree. activeSelf is enough, because Collect has
    // checked the root's ancestors and the walk has checked the rest.
    if (!n.activeSelf() || !n.IsAlive()) return;
    if (Canvas* c = CanvasOn(n)) {
        // The outermost canvas opens a batch even without overrideSorting; a plain nested one
        // keeps adding to its parent's.
        if (batch < 0 || c->sortingCanvas() == c) {
            batches.push_back({c, c->sortingOrder, static_cast<int>(batches.size()), {}});
            batch = static_cast<int>(batches.size()) - 1;
        }
    }
    // The node's own graphics go in before its children's, so children draw on top.
    if (batch >= 0)
        for (auto& comp : n.components())
            if (comp->IsAlive() && comp->enabled())
                if (auto* g = ComponentCast<Graphic>(comp.get())) batches[batch].graphics.push_back(g);
    // batch is passed by value, so siblings after an overriding canvas return to the parent's
    // batch.
    for (int i = 0; i < n.childCount(); ++i) Walk(*n.child(i), batch, batches);
}

}  // namespace

std::vector<DrawItem> DrawOrder::Collect(const std::vector<Node*>& roots) {
    std::vector<Batch> batches;
    for (Node* r : roots)
        if (r && r->activeInHierarchy()) Walk(*r, -1, batches);
    // Batches met with orders 0, 5, 0 are drawn first, third, second.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        return a.order != b.order ? a.order < b.order : a.sceneIndex < b.sceneIndex;
    });
    std::vector<DrawItem> out;
    for (auto& b : batches)
        for (Graphic* g : b.graphics) out.push_back({g, b.canvas, static_cast<int>(out.size())});
    return out;
}

std::vector<Node*> DrawOrder::EngineRoots() {
    std::vector<Node*> roots;
    if (!Engine::HasCurrent()) return roots;
    Engine& e = Engine::Current();
    if (e.HasActiveScene()) roots.push_back(&e.activeScene().root());
    roots.push_back(&e.keptRoot());
    return roots;
}

}  // namespace eng
