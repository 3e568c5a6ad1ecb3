/*
 * Between records a path as steps up and child indices down, and Follow replays it from another
 * node. Indices are positions, not identities, so reordered siblings can lead to a different node.
 */
#include "engine/ui/NodeRoute.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

NodeRoute NodeRoute::Between(const Node* from, const Node* to) {
    NodeRoute r;
    if (!from || !to) return r;
    // Walk up from `from` until an ancestor of `to` (or `to` itself) is reached.
    const Node* common = from;
    int ups = 0;
    while (common && !to->IsChildOf(common)) {
        common = common->parent();
        ++ups;
    }
    if (!common) return r;
    std::vector<int> downs;
    // Collected from the target upwards, then reversed for the descent. From child 0 to its
    // sibling at index 2: ups 1, downs {2}.
    for (const Node* n = to; n != common; n = n->parent()) downs.push_back(n->GetSiblingIndex());
    std::reverse(downs.begin(), downs.end());
    r.valid_ = true;
    r.ups_ = ups;
    r.downs_ = std::move(downs);
    return r;
}

Node* NodeRoute::Follow(const Node* from) const {
    if (!valid_ || !from) return nullptr;
    const Node* n = from;
    for (int i = 0; i < ups_ && n; ++i) n = n->parent();
    if (!n) return nullptr;
    Node* cur = const_cast<Node*>(n);
    for (int idx : downs_) {
        cur = cur->child(idx);
        if (!cur) return nullptr;
    }
    return cur;
}

}  // namespace eng
