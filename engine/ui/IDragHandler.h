#pragma once
// Implemented by a component that wants each pointer move while this element is dragged.
// The dragged element is the first node up the parent chain from the press hit with an enabled IDragHandler;
// begin, drag and end all go to that node's components.
#include "engine/ui/PointerEventData.h"

namespace eng {

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
