#pragma once
// A weak reference from a component to a node or a component elsewhere in the UI, that survives copying a
// subtree: the copy resolves the same relative route from its own node (see NodeRoute). Reads empty once the
// target is destroyed.
#include <type_traits>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/ui/NodeRoute.h"

namespace eng {

template <class T>
class Link {
  public:
    Link() = default;
    Link(T* target) : ref_(target) {}

    void Set(T* target) {
        ref_ = target;
        route_ = {};
    }
    // The target; `owner` (the node of the component holding the link) is used by a copied link to find it.
    T* Get(const Node* owner) const {
        if (T* t = ref_.get()) return t;
        if (!route_.valid() || !owner) return nullptr;
        Node* n = route_.Follow(owner);
        T* t = n ? Pick(n) : nullptr;
        if (t) {
            ref_ = t;
            route_ = {};
        }
        return t;
    }
    // The link for a copy of `owner`: the route from owner to the target. A target outside owner's tree is
    // kept as is.
    Link CopyFor(const Node* owner) const {
        Link l;
        if (T* t = ref_.get()) {
            l.route_ = NodeRoute::Between(owner, NodeOf(t));
            if (!l.route_.valid()) l.ref_ = t;
        } else {
            l.route_ = route_;
        }
        return l;
    }

  private:
    static Node* NodeOf(T* t) {
        if constexpr (std::is_same_v<T, Node>)
            return t;
        else
            return t->node();
    }
    static T* Pick(Node* n) {
        if constexpr (std::is_same_v<T, Node>)
            return n;
        else
            return n->template GetComponent<T>();
    }
    mutable Ref<T> ref_;
    mutable NodeRoute route_;
};

}  // namespace eng
