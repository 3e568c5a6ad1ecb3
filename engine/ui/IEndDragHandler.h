#pragma once
// Implemented by a component that wants the release that ends a drag of this element.
// The dragged element is the first node up the parent chain from the press hit with an enabled IDragHandler;
// begin, drag and end all go to that node's components.
#include "engine/ui/PointerEventData.h"

namespace eng {

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
