#include "engine/ui/Slider.h"

#include "engine/core/Node.h"

namespace eng {

void Slider::SetValue(float v) {
    float lo = minValue < maxValue ? minValue : maxValue;
    float hi = minValue < maxValue ? maxValue : minValue;
    value_ = v != v ? lo : Clamp(v, lo, hi);  // NaN shows as empty
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(minValue, maxValue, Clamp01(t)));
}

void Slider::SetFillRect(Node* fill) {
    fill_.Set(fill);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    Node* f = fillRect();
    if (!f) return;
    // The fill spans from the bar's left edge to the value; its offsets are left as the template set them.
    f->anchorMin.x = 0;
    f->anchorMax.x = normalizedValue();
}

std::unique_ptr<Component> Slider::Clone() const {
    auto c = std::make_unique<Slider>(*this);
    c->fill_ = fill_.CopyFor(node());
    return c;
}

}  // namespace eng
