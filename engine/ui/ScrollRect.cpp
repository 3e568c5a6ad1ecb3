/*
 * Scrolls by moving the content node's anchoredPosition. Both rects are first measured as spans in
 * the local space of the content's parent, so a difference between spans can be added to the
 * position directly. A drag stores its start point in that same space; each OnDrag adds the
 * difference from the last point and then clamps. The normalized position is derived from the two
 * spans on each call and is not stored, so it follows changes in size or layout.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectUtility.h"

namespace eng {
namespace {

struct Span {
    float min = 0, max = 0;
    float size() const { return max - min; }
};

// Extent of `n`'s rect along axis (0 x, 1 y) in the local space of `space` (content's parent).
Span SpanIn(const Node& n, const Node& space, int axis) {
    auto corners = n.GetWorldCorners();
    Span s;
    bool first = true;
    for (auto& w : corners) {
        Vec3 p = space.WorldToLocal(w);
        float v = axis == 0 ? p.x : p.y;
        // The first corner seeds both ends; starting from the default 0 would stretch the span to
        // include the origin.
        if (first)
            s.min = s.max = v, first = false;
        else
            s.min = std::min(s.min, v), s.max = std::max(s.max, v);
    }
    return s;
}

// The offset along axis that brings content back inside view. Content smaller than view rests at the top
// (vertical) or the left (horizontal).
float ClampOffset(Span content, Span view, int axis) {
    // With a view of 0..100 and content at 20..60, the vertical offset is 100 - 60 = 40, which
    // puts the content at 60..100.
    if (content.size() <= view.size()) return axis == 1 ? view.max - content.max : view.min - content.min;
    // From here the content is larger than the view, so at most one edge can show a gap and one
    // correction is enough. Content at -150..80 in a view of 0..100 moves by 20 to -130..100.
    if (content.max < view.max) return view.max - content.max;
    if (content.min > view.min) return view.min - content.min;
    return 0;
}

}  // namespace

void ScrollRect::SetContent(Node* n) {
    content_.Set(n);
}
void ScrollRect::SetViewport(Node* n) {
    viewport_.Set(n);
}

Node* ScrollRect::viewport() const {
    Node* v = viewport_.Get(node());
    return v ? v : node();
}

std::unique_ptr<Component> ScrollRect::Clone() const {
    auto c = std::make_unique<ScrollRect>(*this);
    c->content_ = content_.CopyFor(node());
    c->viewport_ = viewport_.CopyFor(node());
    // A clone made during a drag must not follow a pointer whose OnBeginDrag it never received.
    c->dragging_ = false;
    return c;
}

void ScrollRect::Clamp() {
    Node* c = content();
    Node* v = viewport();
    if (!c || !v || !c->parent() || RectUtility::IsScaledToZero(*c)) return;
    const Node& space = *c->parent();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float off = ClampOffset(SpanIn(*c, space, axis), SpanIn(*v, space, axis), axis);
        if (off == 0) continue;
        // Offsets in the parent's space move anchoredPosition one to one (content unrotated).
        if (axis == 0)
            c->anchoredPosition.x += off;
        else
            c->anchoredPosition.y += off;
    }
}

float ScrollRect::verticalNormalizedPosition() const {
    Node* c = content();
    Node* v = viewport();
    if (!c || !v || !c->parent()) return 1;
    Span cs = SpanIn(*c, *c->parent(), 1), vs = SpanIn(*v, *c->parent(), 1);
    float range = cs.size() - vs.size();
    if (range <= 0) return 1;
    // Content 300 high in a view of 100 leaves a range of 200. With its bottom 50 below the view's
    // bottom the result is 50 / 200 = 0.25.
    return Clamp01((vs.min - cs.min) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    Node* c = content();
    Node* v = viewport();
    if (!c || !v || !c->parent()) return;
    Span cs = SpanIn(*c, *c->parent(), 1), vs = SpanIn(*v, *c->parent(), 1);
    float range = cs.size() - vs.size();
    if (range <= 0) {
        Clamp();
        return;
    }
    // The inverse of the getter: t = 0.25 with a range of 200 wants the content's bottom 50 below
    // the view's. The move is the distance from where the bottom is now.
    float wantMin = vs.min - Clamp01(t) * range;
    c->anchoredPosition.y += wantMin - cs.min;
}

void ScrollRect::StopMovement() {
    dragging_ = false;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    Node* c = content();
    if (!isActiveAndEnabled() || !c || !c->parent()) return;
    // From the press point, so the content stays under the finger (the drag threshold is not lost).
    dragging_ = RectUtility::ScreenPointToLocalPointInRectangle(*c->parent(), e.pressPosition, Camera::main(),
                                                                lastLocal_);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Node* c = content();
    if (!dragging_ || !isActiveAndEnabled() || !c || !c->parent()) return;
    Vec2 now;
    if (!RectUtility::ScreenPointToLocalPointInRectangle(*c->parent(), e.position, Camera::main(), now))
        return;
    Vec2 d = now - lastLocal_;
    // Stored before Clamp, so a drag past an edge is dropped, not owed: when the pointer turns
    // back, the content follows at once.
    lastLocal_ = now;
    if (horizontal) c->anchoredPosition.x += d.x;
    if (vertical) c->anchoredPosition.y += d.y;
    Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

}  // namespace eng
