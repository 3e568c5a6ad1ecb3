/*
 * Both checks run when the click arrives, so a group switched off after the press still stops it.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(node());
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace eng
