#pragma once
// Implemented by a component that wants a press and release on this element without a drag in between.
// The EventSystem sends it to the first enabled component up the parent chain from the hit that implements
// it.
#include "engine/ui/PointerEventData.h"

namespace eng {

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace eng
