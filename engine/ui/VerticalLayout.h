#pragma once
// Stacks the active children of its node top to bottom, in sibling order, `spacing` apart, inside the
// padding. Runs every layout phase (6) while enabled on an active node; once disabled the children keep the
// positions it gave them (the battle columns are laid out once, then slanted by hand).
//
// Each child is anchored at the top-left corner of the parent (anchorMin = anchorMax = (0, 1)) and placed
// through anchoredPosition, so later moves by code are plain offsets. Sizes:
//   childControlWidth   children get the inner width (rect width minus left and right padding);
//   childControlHeight  children share the inner height equally (after spacing);
//   otherwise a child keeps its own size.
// childAlignment places the stack in the inner area when it is smaller (upper, middle, lower; left, center,
// right for each child). fitHeight sets the node's own height to the stack's height plus padding (a scroll
// view's growing content); the top edge stays where the node's pivot puts it.
#include "engine/core/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace eng {

class VerticalLayout final : public ComponentOf<VerticalLayout> {
  public:
    static constexpr uint32_t kKind = kind::VerticalLayout;
    VerticalLayout() { AddKind(kKind); }
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool fitHeight = false;

    // Lays the children out now.
    void Apply();
    void Awake() override;
    const char* TypeName() const override { return "VerticalLayout"; }
};

}  // namespace eng
