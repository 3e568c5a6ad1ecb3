#pragma once
// What a pointer handler is told about one pointer (a finger or the mouse). Positions are screen pixels with
// the origin bottom-left.
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace eng {

class Node;
class Camera;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // now
    Vec2 delta;          // since the previous event of this pointer
    Vec2 pressPosition;  // where it went down
    // The node that took the press: the first press handler up the chain from the hit, else the first click
    // handler. Empty when nothing took it or once a drag started elsewhere.
    Ref<Node> pointerPress;
    Ref<Node> rawPointerPress;  // the topmost hit at the press
    Ref<Node> pointerDrag;      // the first drag handler up the chain from the press hit
    Ref<Node> pointerClick;     // the first click handler up the chain from the press hit
    bool dragging = false;
    bool eligibleForClick = false;        // cleared when a drag starts: a drag never ends in a click
    RaycastResult pointerPressRaycast;    // topmost hit at the press
    RaycastResult pointerCurrentRaycast;  // topmost hit at `position`
    // The camera that turns these screen points into world points (the main camera).
    Ref<Camera> pressEventCamera;
    Ref<Camera> enterEventCamera;
};

}  // namespace eng
