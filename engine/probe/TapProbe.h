#pragma once
// Decides whether a tap aimed at a node would reach it, the way a finger would: the node's rectangle centre
// is turned into a screen point and the real raycaster (EventSystem::RaycastAll) says what is topmost there.
// The tap is good when that topmost hit is the node itself or one of its descendants. Otherwise the result
// names the node that would take the tap instead (an overlay, a mask's neighbour, whatever is behind a node
// at scale 0). A tap on an overlay that passes taps through (ITapPassThrough) is good when the overlay's
// present target is the aimed node and is under the point; otherwise the result names the overlay and its
// target. No test framework here: the harness, the script runner and tools share it.
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace eng {

struct TapResult {
    bool ok = false;
    std::string message;  // why the tap was refused ("" when ok)
    Vec2 screenPoint;     // where the finger goes (screen pixels, origin bottom-left)
    Ref<Node> target;     // the node aimed at
    Ref<Node> hit;        // the topmost element under the point (empty when none)
    Ref<Node> handler;    // the node that would take the tap: the first click or press handler up from `hit`
    explicit operator bool() const { return ok; }
};

class TapProbe {
  public:
    // Aims at the node found by path from the scene root (Engine::FindNode).
    static TapResult Check(std::string_view path);
    static TapResult Check(Node* target);
    // What a tap at a screen point would hit (ok when anything takes taps there).
    static TapResult At(Vec2 screenPoint);
    // The centre of the node's rectangle on screen, through the main camera.
    static Vec2 ScreenCentre(const Node& node);
    // The node's path for messages ("Canvas/overlay"), "(none)" for nullptr.
    static std::string Describe(const Node* node);
};

}  // namespace eng
