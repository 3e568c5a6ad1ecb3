#pragma once
// Places the active children of its node in cells of cellSize, row by row from the top-left, `spacing` apart,
// inside the padding. The column count is constraintCount with Constraint::FixedColumnCount, else as many as
// fit the inner width (at least 1). Children get the cell size and the top-left anchoring of VerticalLayout;
// the block of cells is placed in the inner area by childAlignment. fitHeight as in VerticalLayout. Runs
// every layout phase while enabled; once disabled the children keep their positions.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace eng {

class GridLayout final : public ComponentOf<GridLayout> {
  public:
    static constexpr uint32_t kKind = kind::GridLayout;
    GridLayout() { AddKind(kKind); }
    enum class Constraint { Flexible, FixedColumnCount };

    RectOffset padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // columns, with FixedColumnCount (values below 1 count as 1)
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitHeight = false;

    // Columns the layout uses now.
    int ColumnCount() const;
    void Apply();
    void Awake() override;
    const char* TypeName() const override { return "GridLayout"; }
};

}  // namespace eng
