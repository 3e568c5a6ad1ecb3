#pragma once
// Groups a subtree for fading and for taps. Every enabled group on a node's chain (itself and its ancestors)
// counts:
//   alpha        multiplies: the drawn alpha is the product of all group alphas above a graphic;
//   interactable false anywhere above makes buttons and toggles ignore clicks;
//   blocksRaycasts false anywhere above makes the subtree invisible to taps (they fall through to what is
//   behind).
// A group at alpha 0 with blocksRaycasts still on is invisible yet still takes taps, blocking what is behind
// it: a faded-out window that must not be tapped through keeps blocksRaycasts on; one that must let taps
// through turns it off (or the window is hidden with scale 0 or SetActive(false)).
#include "engine/core/Component.h"

namespace eng {

class Node;

class CanvasGroup final : public ComponentOf<CanvasGroup> {
  public:
    static constexpr uint32_t kKind = kind::CanvasGroup;
    CanvasGroup() { AddKind(kKind); }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas (each clamped to 0..1) of the enabled groups on n and its ancestors; 1 when none.
    static float AlphaAt(const Node* n);
    static bool InteractableAt(const Node* n);
    static bool BlocksRaycastsAt(const Node* n);
    const char* TypeName() const override { return "CanvasGroup"; }
};

}  // namespace eng
