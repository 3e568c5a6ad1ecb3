#pragma once
// The way from one node to another through the hierarchy: so many steps up, then child indices down.
// Components that point at other nodes (a scroll view's content, a toggle's group) keep their target as a
// route when they are copied, so the copy of a subtree points into the copy, not back into the original.
#include <vector>

namespace eng {

class Node;

class NodeRoute {
  public:
    NodeRoute() = default;
    // Invalid when the two nodes share no ancestor (or either is null).
    static NodeRoute Between(const Node* from, const Node* to);
    bool valid() const { return valid_; }
    // The node reached from `from`, or nullptr when the hierarchy no longer has it.
    Node* Follow(const Node* from) const;

  private:
    bool valid_ = false;
    int ups_ = 0;
    std::vector<int> downs_;
};

}  // namespace eng
