#pragma once
// Implemented by a component that wants a press on this element (or a child without its own press handler).
// The EventSystem sends it to the first enabled component up the parent chain from the hit that implements
// it.
#include "engine/ui/PointerEventData.h"

namespace eng {

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace eng
