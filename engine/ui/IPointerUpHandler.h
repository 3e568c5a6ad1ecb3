#pragma once
// Implemented by a component that wants the release of a press this element took (wherever the pointer is
// then). The EventSystem sends it to the first enabled component up the parent chain from the hit that
// implements it.
#include "engine/ui/PointerEventData.h"

namespace eng {

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace eng
