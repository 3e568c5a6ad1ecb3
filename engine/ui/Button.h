#pragma once
// A button: a click runs onClick's listeners, only while the button is interactable and every enabled
// CanvasGroup above it is interactable. Listeners are added and removed by id (see Signal for the order
// rules). While it is not interactable, the image on its own node is drawn tinted by disabledColor (the usual
// greyed look); a button whose screen gives it a look of its own sets disabledColor to white.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Signal.h"

namespace eng {

class Button final : public ComponentOf<Button>, public IPointerClickHandler {
  public:
    static constexpr uint32_t kKind = kind::Button;
    static constexpr Color kDisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Button() { AddKind(kKind); }

    bool interactable = true;
    Color disabledColor = kDisabledColor;
    Signal<> onClick;

    // interactable, and not under a non-interactable CanvasGroup.
    bool IsInteractable() const;
    // The colour its own image is drawn with: `color` as it is while interactable, else times disabledColor.
    Color Tint(const Color& color) const { return IsInteractable() ? color : color * disabledColor; }
    void OnPointerClick(PointerEventData& eventData) override;
    const char* TypeName() const override { return "Button"; }
};

}  // namespace eng
