#pragma once
// Lets a plain panel class be owned by its template's root: the component holds the panel and frees it when
// the root is destroyed, so nothing else has to keep it. Routines and tweens of the panel are tied to the
// root too.
#include <memory>

#include "engine/core/Component.h"

template <class T>
class RootOwner final : public eng::Component {
  public:
    std::unique_ptr<T> panel;
    const char* TypeName() const override { return "RootOwner"; }
    void OnDestroy() override { panel.reset(); }
};
