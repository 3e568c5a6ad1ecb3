#pragma once
// A button: a click runs onClick's listeners, only while the button is interactable and every enabled
// CanvasGroup above it is interactable. Listeners are added and removed by id (see Signal for the order
// rules).
#include "engine/core/Component.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Signal.h"

namespace eng {

class Button final : public ComponentOf<Button>, public IPointerClickHandler {
  public:
    bool interactable = true;
    Signal<> onClick;

    // interactable, and not under a non-interactable CanvasGroup.
    bool IsInteractable() const;
    void OnPointerClick(PointerEventData& eventData) override;
    const char* TypeName() const override { return "Button"; }
};

}  // namespace eng
