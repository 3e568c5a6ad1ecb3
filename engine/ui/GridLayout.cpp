/*
 * Places children in a grid. Apply gets the active ones from LayoutSystem, asks ColumnCount for
 * the columns, aligns the block of cells, then overwrites each child's anchors, size and position.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/LayoutSystem.h"

namespace eng {

void GridLayout::Awake() {
    LayoutSystem::Ensure();
}

int GridLayout::ColumnCount() const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (!node()) return 1;
    float innerW = node()->RectSize().x - padding.left - padding.right;
    // The last column needs no gap after it, so one spacing is added to the width below: 320 wide
    // with cells of 100 spaced 10 gives 330 / 110 = 3 columns.
    float step = cellSize.x + spacing.x;
    // The negated test also catches NaN.
    if (!(step > 0)) return 1;
    // The small allowance keeps a row that fits exactly from losing a column to rounding.
    return std::max(1, SaturateToInt(std::floor((innerW + spacing.x + 0.001f) / step)));
}

void GridLayout::Apply() {
    Node* n = node();
    if (!n) return;
    // Scratch kept between calls: layouts run every frame on the main thread, one at a time.
    static std::vector<Node*> kids;
    LayoutSystem::LaidOutChildren(*n, kids);
    const int k = static_cast<int>(kids.size());
    const int cols = ColumnCount();
    // A single short row is aligned by the cells it fills: 2 children in 5 columns make a block 2
    // cells wide.
    const int usedCols = std::clamp(k, 1, cols);
    // Rounds up: 7 children in 3 columns need 9 / 3 = 3 rows.
    const int rows = k == 0 ? 0 : (k + cols - 1) / cols;

    Vec2 size = n->RectSize();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float blockH = rows == 0 ? 0 : rows * cellSize.y + (rows - 1) * spacing.y;
    if (fitHeight) {
        n->SetSizeWithCurrentAnchors(1, blockH + padding.top + padding.bottom);
        // Leaves no vertical slack, so vf has no effect below.
        innerH = blockH;
    }
    // Relies on TextAnchor's numeric order: value 5 gives hf 1 and vf 0.5.
    float hf = (static_cast<int>(childAlignment) % 3) * 0.5f;
    float vf = (static_cast<int>(childAlignment) / 3) * 0.5f;
    float x0 = padding.left + (innerW - blockW) * hf;
    float y0 = padding.top + (innerH - blockH) * vf;
    for (int i = 0; i < k; ++i) {
        Node* c = kids[i];
        float x = x0 + (i % cols) * (cellSize.x + spacing.x);
        float y = y0 + (i / cols) * (cellSize.y + spacing.y);
        c->anchorMin = c->anchorMax = Vec2{0, 1};
        c->sizeDelta = cellSize;
        c->anchoredPosition = Vec2{x + cellSize.x * c->pivot.x, -(y + cellSize.y * (1 - c->pivot.y))};
    }
}

}  // namespace eng
