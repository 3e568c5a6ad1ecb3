#pragma once
// Draws a copy of the node's graphic behind it, offset by effectDistance (canvas units) in effectColor.
// Drawing only; it changes no hit area. With useGraphicAlpha the shadow's alpha is multiplied by the
// graphic's.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace eng {

class Shadow final : public ComponentOf<Shadow> {
  public:
    static constexpr uint32_t kKind = kind::Shadow;
    Shadow() { AddKind(kKind); }
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
    const char* TypeName() const override { return "Shadow"; }
};

}  // namespace eng
