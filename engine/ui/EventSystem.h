#pragma once
// Pointer input for the UI, an engine service running in phase 2 (Input).
//
// The host (or a test) queues pointer events; phase 2 processes them in order. For each pointer:
//   down  raycast; the first press handler up the parent chain from the topmost hit gets OnPointerDown and
//   becomes
//         pointerPress (else the first click handler does); the first drag handler up the chain is
//         pointerDrag.
//   move  past dragThreshold screen pixels from the press point the drag begins: pointerDrag gets
//   OnBeginDrag, a
//         different pointerPress gets OnPointerUp and loses the press, and no click follows this press. While
//         dragging, every move sends OnDrag.
//   up    pointerPress gets OnPointerUp; the click handler found up the chain from the press hit gets
//         OnPointerClick when the one found from the release hit is the same and no drag started; a drag gets
//         OnEndDrag. A new press of a pointer that is still down first releases it (no click).
// Handlers are components that implement the I*Handler interfaces; only enabled components on active nodes
// count. Every handler call is guarded (Engine::Guard): an exception is logged and input goes on.
//
// Raycast: every graphic with raycastTarget whose rectangle holds the point, topmost first (reverse draw
// order, see DrawOrder), except graphics on inactive nodes, at scale 0 anywhere up the chain (x or y),
// outside the rect of a RectMask above them, or under a CanvasGroup with blocksRaycasts off. A CanvasGroup at
// alpha 0 with blocksRaycasts on is still hit and so blocks what is behind it (see CanvasGroup).
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace eng {

class EventSystem final : public EngineService {
  public:
    // The running engine's event system (created on first use).
    static EventSystem& Current();

    float dragThreshold = 10;  // screen pixels

    // ---- input (queued; processed in phase 2, or by Process) ----
    void PointerDown(Vec2 screenPoint, int pointerId = 0);
    void PointerMove(Vec2 screenPoint, int pointerId = 0);
    void PointerUp(Vec2 screenPoint, int pointerId = 0);
    void Process();
    // True when the pointer went down in this frame's input phase (the touch ripple).
    bool WasPressedThisFrame(int pointerId = 0) const;
    // The last known position of the pointer (pressed or not).
    Vec2 PointerPosition(int pointerId = 0) const;
    // True when the last known position of the pointer (any pointer for -1: the latest one seen) is over a UI
    // element that takes taps.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The state of a pointer that is down, or nullptr.
    const PointerEventData* PressedPointer(int pointerId = 0) const;

    // ---- raycast ----
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
    // The same over chosen roots (tests, tools).
    static std::vector<RaycastResult> RaycastAll(const std::vector<Node*>& roots, Vec2 screenPoint);

    // ---- delivery to one chosen element ----
    // Runs the handler on every enabled component of `target` itself (not its parents) that implements
    // Handler. Returns false when none did. Guarded like every handler call.
    template <class Handler>
    static bool Execute(Node* target, PointerEventData& data, void (Handler::*fn)(PointerEventData&)) {
        if (!target || !target->IsAlive() || !target->activeInHierarchy()) return false;
        bool any = false;
        std::vector<Ref<Component>> comps;
        for (auto& c : target->components()) comps.emplace_back(c.get());
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<Handler*>(c)) {
                any = true;
                Engine::Guard(GuardContext(c, "pointer handler"), [&] { (h->*fn)(data); });
            }
        }
        return any;
    }
    // Delivers a click to target's own click handlers (the tutorial passes taps through its overlay).
    static bool ExecuteClick(Node* target, PointerEventData& data) {
        return Execute<IPointerClickHandler>(target, data, &IPointerClickHandler::OnPointerClick);
    }
    // The same with pointer data for a tap at the target's centre.
    static bool ExecuteClick(Node* target);
    // The first node from n up the parent chain with an enabled component implementing Handler.
    template <class Handler>
    static Node* FindHandler(Node* n) {
        for (; n; n = n->parent())
            for (auto& c : n->components())
                if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return n;
        return nullptr;
    }

    void OnPhase(Phase phase, float dt) override;

  private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vec2 position;
        int pointerId;
    };
    static std::string GuardContext(const Component* c, const char* what);
    void HandleDown(const Event& e);
    void HandleMove(const Event& e);
    void HandleUp(const Event& e);
    void Release(PointerEventData& d, bool allowClick);
    RaycastResult TopHit(Vec2 p) const;
    std::deque<Event> queue_;
    std::map<int, PointerEventData> pressed_;
    std::map<int, Vec2> lastPosition_;
    std::vector<int> pressedThisFrame_;
    int lastPointer_ = -1;
    bool processing_ = false;
};

}  // namespace eng
