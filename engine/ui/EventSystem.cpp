/*
 * Queues pointer events and turns them into handler calls on UI nodes. The Input phase calls
 * Process, which drains the queue in order and hands each event to HandleDown, HandleMove or
 * HandleUp. A press creates an entry in pressed_ holding the nodes chosen at that moment; moves
 * update it and Release removes it, so moves and ups without a press only update the last
 * position. Hits come from RaycastAll, which walks the draw order from the top down, and
 * FindHandler then climbs from the hit to a node that can respond.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectUtility.h"

namespace eng {

EventSystem& EventSystem::Current() {
    return Engine::Current().Service<EventSystem>();
}

std::string EventSystem::GuardContext(const Component* c, const char* what) {
    std::string path = c->node() ? c->node()->Path() : std::string("(no node)");
    return std::string(what) + " " + c->TypeName() + " on " + path;
}

void EventSystem::PointerDown(Vec2 p, int id) {
    queue_.push_back({Kind::Down, p, id});
}
void EventSystem::PointerMove(Vec2 p, int id) {
    queue_.push_back({Kind::Move, p, id});
}
void EventSystem::PointerUp(Vec2 p, int id) {
    queue_.push_back({Kind::Up, p, id});
}

void EventSystem::OnPhase(Phase phase, float) {
    if (phase != Phase::Input) return;
    // Cleared even when no events are queued, so a press is reported for one input phase only.
    pressedThisFrame_.clear();
    Process();
}

void EventSystem::Process() {
    if (processing_) return;  // a handler that asks for processing: the outer loop drains the queue
    processing_ = true;
    while (!queue_.empty()) {
        // Copied and removed before handling, because handlers may queue more events; those run in
        // this same loop.
        Event e = queue_.front();
        queue_.pop_front();
        // Recorded for unpressed pointers too, which lets hover queries work without a press.
        lastPosition_[e.pointerId] = e.position;
        lastPointer_ = e.pointerId;
        switch (e.kind) {
            case Kind::Down:
                HandleDown(e);
                break;
            case Kind::Move:
                HandleMove(e);
                break;
            case Kind::Up:
                HandleUp(e);
                break;
        }
    }
    processing_ = false;
}

RaycastResult EventSystem::TopHit(Vec2 p) const {
    auto hits = RaycastAll(p);
    return hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::HandleDown(const Event& e) {
    // The old press ends without a click, and its handlers run before the new entry is made.
    if (auto it = pressed_.find(e.pointerId); it != pressed_.end()) Release(it->second, false);
    pressedThisFrame_.push_back(e.pointerId);
    // This reference stays valid while handlers run: a nested Process returns at once, so no entry
    // can be erased under it.
    PointerEventData& d = pressed_[e.pointerId];
    d = PointerEventData{};
    d.pointerId = e.pointerId;
    d.position = d.pressPosition = e.position;
    d.pressEventCamera = d.enterEventCamera = Camera::main();
    d.pointerPressRaycast = d.pointerCurrentRaycast = TopHit(e.position);
    Node* hit = d.pointerPressRaycast.node.get();
    d.rawPointerPress = hit;
    d.eligibleForClick = true;
    // The click and drag targets are fixed at the press, and later moves do not choose new ones.
    d.pointerClick = FindHandler<IPointerClickHandler>(hit);
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    Node* press = FindHandler<IPointerDownHandler>(hit);
    // A click handler can stand in as the pressed node, but OnPointerDown goes only to a node with
    // a press handler.
    d.pointerPress = press ? press : d.pointerClick.get();
    if (press) Execute<IPointerDownHandler>(press, d, &IPointerDownHandler::OnPointerDown);
}

void EventSystem::HandleMove(const Event& e) {
    auto it = pressed_.find(e.pointerId);
    if (it == pressed_.end()) return;
    PointerEventData& d = it->second;
    // The delta is measured from this pointer's previous event, not from the previous frame.
    d.delta = e.position - d.position;
    d.position = e.position;
    d.pointerCurrentRaycast = TopHit(e.position);
    Node* drag = d.pointerDrag.get();
    if (!drag) return;
    // The threshold is inclusive: with 10, a press at (100, 100) moved to (106, 108) has gone
    // exactly 10 and starts the drag.
    if (!d.dragging && (e.position - d.pressPosition).Length() >= dragThreshold) {
        d.dragging = true;
        d.eligibleForClick = false;
        Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
        // Read only after OnBeginDrag, since that handler receives d itself and may change it.
        Node* press = d.pointerPress.get();
        if (press && press != drag) {
            // The drag takes over: the pressed element is released and will not be clicked.
            Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
            // Clearing this keeps Release from sending a second OnPointerUp.
            d.pointerPress.reset();
            d.rawPointerPress.reset();
        }
    }
    // The move that starts the drag also sends the first OnDrag. The target is fetched again
    // because the handlers above may have changed it.
    if (d.dragging && (drag = d.pointerDrag.get())) Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
}

void EventSystem::HandleUp(const Event& e) {
    auto it = pressed_.find(e.pointerId);
    if (it == pressed_.end()) return;
    PointerEventData& d = it->second;
    d.delta = e.position - d.position;
    d.position = e.position;
    d.pointerCurrentRaycast = TopHit(e.position);
    Release(d, true);
}

void EventSystem::Release(PointerEventData& d, bool allowClick) {
    // The id and the copy are taken first, since erasing the entry destroys what d refers to. With
    // the entry gone, PressedPointer already returns nullptr inside the handlers called below.
    int id = d.pointerId;
    PointerEventData data = d;  // handlers may press again: work on a copy
    pressed_.erase(id);
    if (Node* press = data.pointerPress.get())
        Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
    Node* click = data.pointerClick.get();
    // Handler nodes are compared, not hit nodes: pressing a button's label and releasing on its
    // icon still clicks when both lead up to the same button.
    if (allowClick && click && data.eligibleForClick &&
        FindHandler<IPointerClickHandler>(data.pointerCurrentRaycast.node.get()) == click)
        Execute<IPointerClickHandler>(click, data, &IPointerClickHandler::OnPointerClick);
    // Sent last, after OnPointerUp, and also when a new press cuts the drag short.
    if (data.dragging)
        if (Node* drag = data.pointerDrag.get())
            Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
}

bool EventSystem::WasPressedThisFrame(int id) const {
    // A press released within the same frame still counts, because Release leaves this list alone.
    return std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(), id) != pressedThisFrame_.end();
}

Vec2 EventSystem::PointerPosition(int id) const {
    auto it = lastPosition_.find(id);
    return it == lastPosition_.end() ? Vec2{} : it->second;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // Before the first event no position is stored, so the answer is false.
    if (id < 0) id = lastPointer_;
    auto it = lastPosition_.find(id);
    return it != lastPosition_.end() && !RaycastAll(it->second).empty();
}

const PointerEventData* EventSystem::PressedPointer(int id) const {
    auto it = pressed_.find(id);
    return it == pressed_.end() ? nullptr : &it->second;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 p) const {
    return RaycastAll(DrawOrder::EngineRoots(), p);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const std::vector<Node*>& roots, Vec2 p) {
    const Camera* cam = Camera::main();
    Vec3 world = cam->ScreenToWorldPoint(Vec3(p.x, p.y, 0));
    // The point is placed on the plane z = 0, and this is the world position each result reports.
    world.z = 0;
    auto items = DrawOrder::Collect(roots);
    std::vector<RaycastResult> out;
    // Backwards through the draw order, so the first result is the topmost.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        Node* n = g->node();
        if (!g->raycastTarget || !n) continue;
        if (RectUtility::IsScaledToZero(*n)) continue;
        if (!g->ContainsScreenPoint(p, cam)) continue;
        RectMask::WorldRect clip;
        // The clip rectangle is consulted only when ClipFor returns true; otherwise the graphic is
        // unclipped.
        if (RectMask::ClipFor(n, clip) && !clip.Contains(world.xy())) continue;
        if (!CanvasGroup::BlocksRaycastsAt(n)) continue;
        RaycastResult r;
        r.node = n;
        r.graphic = g;
        r.depth = it->depth;
        r.screenPosition = p;
        r.worldPosition = world;
        out.push_back(r);
    }
    return out;
}

// The pointer data is filled in by hand without a raycast, so a graphic covering the target does
// not stop the click. Parents are not searched: the result is false when the target itself has no
// enabled click handler.
bool EventSystem::ExecuteClick(Node* target) {
    if (!target) return false;
    PointerEventData d;
    const Camera* cam = Camera::main();
    auto corners = target->GetWorldCorners();
    // The midpoint of corners 0 and 2 serves as the tap position.
    Vec3 centre = Vec3::Lerp(corners[0], corners[2], 0.5f);
    Vec3 s = cam->WorldToScreenPoint(centre);
    d.position = d.pressPosition = s.xy();
    d.pressEventCamera = d.enterEventCamera = Camera::main();
    d.pointerPress = d.rawPointerPress = d.pointerClick = target;
    d.eligibleForClick = true;
    d.pointerCurrentRaycast.node = target;
    d.pointerCurrentRaycast.graphic = target->GetComponent<Graphic>();
    d.pointerCurrentRaycast.screenPosition = d.position;
    d.pointerCurrentRaycast.worldPosition = centre;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    return ExecuteClick(target, d);
}

}  // namespace eng
