/*
 * Predicts what a tap would reach without sending one. Checking a node turns its centre into a
 * screen point, raycasts there and compares the topmost hit with the node; a refusal carries a
 * message saying what stood in the way. Checking a bare point skips the aim and reports whether
 * something was hit. Both go through one raycast helper, which fills in the hit and its handler.
 */
#include "engine/probe/TapProbe.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/ITapPassThrough.h"
#include "engine/ui/Screen.h"

namespace eng {

namespace {

std::string PointText(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", p.x, p.y);
    return buf;
}

// A press handler is looked for first, then a click handler; null means neither was found.
Node* TapHandlerOf(Node* hit) {
    if (Node* n = EventSystem::FindHandler<IPointerDownHandler>(hit)) return n;
    return EventSystem::FindHandler<IPointerClickHandler>(hit);
}

// Fills hit and handler from a raycast at result.screenPoint; returns every hit, topmost first.
std::vector<RaycastResult> Raycast(TapResult& r) {
    std::vector<RaycastResult> hits = EventSystem::Current().RaycastAll(r.screenPoint);
    if (hits.empty()) return hits;
    Node* top = hits.front().node.get();
    r.hit = top;
    r.handler = TapHandlerOf(top);
    return hits;
}

// The pass-through of an overlay on the handler node, or nullptr.
const ITapPassThrough* PassThroughOf(const Node* handler) {
    if (!handler) return nullptr;
    // Destroyed or disabled components are skipped, so a switched-off pass-through leaves its node
    // an ordinary blocker. The first match wins.
    for (const auto& c : handler->components())
        if (c->IsAlive() && c->isActiveAndEnabled())
            if (auto* p = dynamic_cast<const ITapPassThrough*>(c.get())) return p;
    return nullptr;
}

bool AmongHits(const std::vector<RaycastResult>& hits, const Node* n) {
    for (const RaycastResult& h : hits)
        if (h.node.get() == n) return true;
    return false;
}

std::string Taker(const TapResult& r) {
    if (!r.hit) return "nothing (no element that takes taps is there)";
    std::string s = "\"" + TapProbe::Describe(r.hit.get()) + "\"";
    if (r.handler && r.handler.get() != r.hit.get())
        s += " (handled by \"" + TapProbe::Describe(r.handler.get()) + "\")";
    if (!r.handler) s += " (no handler: the tap would be swallowed)";
    return s;
}

}  // namespace

std::string TapProbe::Describe(const Node* node) {
    return node ? node->Path() : std::string("(none)");
}

// Takes the midpoint of corners 0 and 2, so (0, 0) and (4, 2) give (2, 1) before projection. Needs
// a main camera.
Vec2 TapProbe::ScreenCentre(const Node& node) {
    const auto corners = node.GetWorldCorners();
    const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    return Camera::main()->WorldToScreenPoint(centre).xy();
}

TapResult TapProbe::Check(std::string_view path) {
    Node* n = Engine::Current().FindNode(path);
    if (!n) {
        TapResult r;
        r.message = "tap on \"" + std::string(path) + "\" refused: no node has this path";
        return r;
    }
    return Check(n);
}

TapResult TapProbe::Check(Node* target) {
    TapResult r;
    r.target = target;
    // This test comes first because the later steps call methods on the node.
    if (!target || !target->IsAlive()) {
        r.message = "tap refused: the node aimed at is destroyed or null";
        return r;
    }
    const std::string name = "tap on \"" + Describe(target) + "\" refused: ";
    if (!target->activeInHierarchy()) {
        r.message = name + "the node is not active";
        return r;
    }
    r.screenPoint = ScreenCentre(*target);
    const Vec2 p = r.screenPoint;
    // NaN compares false with everything, so it needs its own test. The far edges are excluded: on
    // a screen 100 wide, x = 99.5 passes and x = 100 is refused.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0 || p.y < 0 || p.x >= Screen::width() ||
        p.y >= Screen::height()) {
        r.message = name + "its centre " + PointText(p) + " is off the screen";
        return r;
    }
    const std::vector<RaycastResult> hits = Raycast(r);
    // A hit further down the target's own tree counts as reaching it, such as a label inside a
    // button.
    if (r.hit && r.hit->IsChildOf(target)) {
        r.ok = true;
        return r;
    }
    // An overlay that passes taps through reaches the aimed node when that node is its present target and
    // lies under the point (the overlay hands the tap to the hit, not to the node's rectangle).
    if (const ITapPassThrough* pass = PassThroughOf(r.handler.get())) {
        const Node* lit = pass->PassThroughTarget();
        if (lit == target && AmongHits(hits, target)) {
            r.ok = true;
            return r;
        }
        std::string why =
            !lit ? "which passes taps to nothing yet" : "which passes taps only to \"" + Describe(lit) + "\"";
        // Replaces the reason above: the overlay points at the right node, but the raycast did not
        // find that node at this point.
        if (lit == target) why = "whose target \"" + Describe(lit) + "\" takes no tap at that point";
        r.message = name + "a tap at " + PointText(p) + " would go to the overlay \"" +
                    Describe(r.handler.get()) + "\", " + why;
        return r;
    }
    r.message = name + "a tap at " + PointText(p) + " would go to " + Taker(r);
    return r;
}

TapResult TapProbe::At(Vec2 screenPoint) {
    TapResult r;
    r.screenPoint = screenPoint;
    Raycast(r);
    // A hit without a handler still counts, so ok does not promise that something responds to the
    // tap.
    r.ok = static_cast<bool>(r.hit);
    if (!r.ok) r.message = "a tap at " + PointText(screenPoint) + " would go to " + Taker(r);
    return r;
}

}  // namespace eng
