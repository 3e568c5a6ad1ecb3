/*
 * Stacks child nodes in two passes: the first measures each child and sums the heights, the second
 * anchors and places them. The total must be known before placing, since it decides both the
 * fitted height and where an aligned stack starts.
 */
#include "engine/ui/VerticalLayout.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/LayoutSystem.h"

namespace eng {

namespace {
// The anchors are numbered row by row, three to a row: LowerCenter is 7, giving column 1 (0.5)
// here and row 2 (1.0) below.
float HorizontalFraction(TextAnchor a) {
    int col = static_cast<int>(a) % 3;
    return col * 0.5f;
}
float VerticalFraction(TextAnchor a) {
    int row = static_cast<int>(a) / 3;
    return row * 0.5f;
}
}  // namespace

void VerticalLayout::Awake() {
    LayoutSystem::Ensure();
}

void VerticalLayout::Apply() {
    Node* n = node();
    if (!n) return;
    // Scratch kept between calls: layouts run every frame on the main thread, one at a time.
    static std::vector<Node*> kids;
    static std::vector<Vec2> sizes;
    LayoutSystem::LaidOutChildren(*n, kids);
    const int k = static_cast<int>(kids.size());

    Vec2 size = n->RectSize();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    sizes.clear();
    float total = 0;
    for (Node* c : kids) {
        Vec2 s = c->RectSizeIn(size);
        if (childControlWidth) s.x = innerW;
        // With innerH 300, spacing 10 and four children, each gets (300 - 30) / 4 = 67.5.
        if (childControlHeight) s.y = k > 0 ? (innerH - spacing * (k - 1)) / k : 0;
        if (s.x < 0) s.x = 0;
        if (s.y < 0) s.y = 0;
        sizes.push_back(s);
        total += s.y;
    }
    if (k > 1) total += spacing * (k - 1);
    if (fitHeight) {
        n->SetSizeWithCurrentAnchors(1, total + padding.top + padding.bottom);
        // Leaves no spare height, so the vertical alignment no longer shifts the stack.
        innerH = total;
    }

    float y = padding.top + (innerH - total) * VerticalFraction(childAlignment);
    for (int i = 0; i < k; ++i) {
        Node* c = kids[i];
        Vec2 s = sizes[i];
        float x = padding.left + (innerW - s.x) * HorizontalFraction(childAlignment);
        c->anchorMin = c->anchorMax = Vec2{0, 1};
        c->sizeDelta = s;
        // y counts down from the top edge while anchored positions grow upwards, hence the minus.
        // A child 100 high with pivot 0.5 at y = 20 lands at -70.
        c->anchoredPosition = Vec2{x + s.x * c->pivot.x, -(y + s.y * (1 - c->pivot.y))};
        y += s.y + spacing;
    }
}

}  // namespace eng
