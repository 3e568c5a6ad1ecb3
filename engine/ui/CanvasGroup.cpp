/*
 * Combines the settings of the enabled groups from a node up to its root, reading them afresh on
 * every call. The three queries share ForEachGroup and differ only in how they fold the values; a
 * null node gives the neutral result.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Node.h"

namespace eng {
namespace {
template <class F>
void ForEachGroup(const Node* n, F&& f) {
    for (; n; n = n->parent()) {
        // The kind bits rule out nodes without a group before their components are scanned.
        if (!(n->componentKinds() & CanvasGroup::kKind)) continue;
        for (auto& c : n->components())
            if (c->IsAlive() && c->enabled())
                if (auto* g = ComponentCast<CanvasGroup>(c.get())) f(*g);
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const Node* n) {
    float a = 1;
    ForEachGroup(n, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::InteractableAt(const Node* n) {
    bool on = true;
    ForEachGroup(n, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* n) {
    bool on = true;
    ForEachGroup(n, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace eng
