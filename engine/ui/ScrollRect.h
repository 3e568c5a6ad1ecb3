#pragma once
// A vertical scroll view: dragging moves `content` inside `viewport` (the own node when none is set), clamped
// so the content never leaves the viewport's edges; content shorter than the viewport rests at its top.
// Movement stops when the finger lifts (no inertia). A disabled scroll view takes no drags (they go to a
// parent handler). The clamp is also re-applied every layout phase, after layouts have sized the content.
#include "engine/core/Component.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/Link.h"

namespace eng {

class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  public:
    static constexpr uint32_t kKind = kind::ScrollRect;
    ScrollRect() { AddKind(kKind); }
    bool vertical = true;
    bool horizontal = false;

    Node* content() const { return content_.Get(node()); }
    void SetContent(Node* n);
    // The clipping area; the scroll view's own node when none was set.
    Node* viewport() const;
    void SetViewport(Node* n);

    // 1 = top of the content in view, 0 = bottom (1 when the content fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    // Stops any drag in progress (the list stays where it is).
    void StopMovement();
    // Pulls the content back inside the limits now.
    void Clamp();

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override { StopMovement(); }

    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "ScrollRect"; }

  private:
    Link<Node> content_;
    Link<Node> viewport_;
    bool dragging_ = false;
    Vec2 lastLocal_;
};

}  // namespace eng
