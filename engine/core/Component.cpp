/*
 * Keeps a component's callbacks in step with its enabled flag and its node's activity.
 * SyncLifecycle compares the wanted state with what has already been called, so a repeat call with
 * nothing changed does nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace eng {

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Node::TreeChanged();
    SyncLifecycle();
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && node_ != nullptr && node_->activeInHierarchy();
}

std::string Component::Where() const {
    std::string where = TypeName();
    if (node_) {
        const std::string path = node_->Path();
        where += " on '" + (path.empty() ? node_->name : path) + "'";
    }
    return where;
}

void Component::SyncLifecycle() {
    if (!IsAlive() || node_ == nullptr) return;
    if (!awoken_ && node_->activeInHierarchy()) {
        // Set before the call, so that a nested sync from inside Awake does not run it again; an
        // Awake that throws is not retried.
        awoken_ = true;
        detail::Dispatch([this] { return "Awake of " + Where(); }, [this] { Awake(); });
    }
    // Every callback may have changed the state (destroyed us, toggled the node): re-read it each time.
    if (!IsAlive()) return;
    const bool wanted = enabled_ && node_->activeInHierarchy();
    if (wanted && !enabledCalled_) {
        enabledCalled_ = true;
        // RunStarts returns at once unless woken, and this component's Start may have been waiting
        // for it to be enabled.
        if (Engine::HasCurrent()) Engine::Current().WakeStarts();
        detail::Dispatch([this] { return "OnEnable of " + Where(); }, [this] { OnEnable(); });
    } else if (!wanted && enabledCalled_) {
        enabledCalled_ = false;
        detail::Dispatch([this] { return "OnDisable of " + Where(); }, [this] { OnDisable(); });
    }
}

}  // namespace eng
