#pragma once
// Implemented by a component that wants the pointer moved past the drag threshold after a press on this
// element. The dragged element is the first node up the parent chain from the press hit with an enabled
// IDragHandler; begin, drag and end all go to that node's components.
#include "engine/ui/PointerEventData.h"

namespace eng {

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
