#pragma once
// A display-only bar: the fill rect's right edge (its anchorMax.x) follows the value between minValue and
// maxValue, left to right. It takes no input.
#include "engine/core/Component.h"
#include "engine/ui/Link.h"

namespace eng {

class Slider final : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;

    float value() const { return value_; }
    // Stores the value clamped to [minValue, maxValue] and moves the fill at once.
    void SetValue(float v);
    // 0..1 along the bar (0 when minValue == maxValue).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    Node* fillRect() const { return fill_.Get(node()); }
    void SetFillRect(Node* fill);
    // Re-applies the value to the fill (after minValue or maxValue changed).
    void UpdateVisuals();

    void OnEnable() override { UpdateVisuals(); }
    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "Slider"; }

  private:
    float value_ = 0;
    Link<Node> fill_;
};

}  // namespace eng
