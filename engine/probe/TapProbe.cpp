#include "engine/probe/TapProbe.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Screen.h"

namespace eng {

namespace {

std::string PointText(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", p.x, p.y);
    return buf;
}

Node* TapHandlerOf(Node* hit) {
    if (Node* n = EventSystem::FindHandler<IPointerDownHandler>(hit)) return n;
    return EventSystem::FindHandler<IPointerClickHandler>(hit);
}

// Fills hit and handler from a raycast at result.screenPoint.
void Raycast(TapResult& r) {
    const std::vector<RaycastResult> hits = EventSystem::Current().RaycastAll(r.screenPoint);
    if (hits.empty()) return;
    Node* top = hits.front().node.get();
    r.hit = top;
    r.handler = TapHandlerOf(top);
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
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0 || p.y < 0 || p.x >= Screen::width() ||
        p.y >= Screen::height()) {
        r.message = name + "its centre " + PointText(p) + " is off the screen";
        return r;
    }
    Raycast(r);
    if (r.hit && r.hit->IsChildOf(target)) {
        r.ok = true;
        return r;
    }
    r.message = name + "a tap at " + PointText(p) + " would go to " + Taker(r);
    return r;
}

TapResult TapProbe::At(Vec2 screenPoint) {
    TapResult r;
    r.screenPoint = screenPoint;
    Raycast(r);
    r.ok = static_cast<bool>(r.hit);
    if (!r.ok) r.message = "a tap at " + PointText(screenPoint) + " would go to " + Taker(r);
    return r;
}

}  // namespace eng
