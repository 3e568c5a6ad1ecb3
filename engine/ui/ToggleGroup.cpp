/*
 * Keeps the member toggles exclusive through a list of weak refs, so a destroyed toggle reads as
 * empty and is skipped. Toggles register themselves, and one that turns on calls NotifyToggleOn to
 * switch the others off. Listeners run inside these loops and may destroy the group, so the loops
 * check a weak ref to it before going on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : members_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;  // so that the last one may go off too
    for (Toggle* t : ActiveToggles()) {
        Ref<ToggleGroup> self(this);
        t->Set(false, sendCallback);
        if (!self) return;  // a handler destroyed the group
    }
    allowSwitchOff = keep;
}

// Goes through SetIsOn, so listeners hear of the default choice; the toggle that joined first
// wins.
void ToggleGroup::Start() {
    if (allowSwitchOff) return;
    auto all = toggles();
    if (!all.empty() && !AnyTogglesOn()) all.front()->SetIsOn(true);
}

void ToggleGroup::Register(Toggle* t) {
    std::erase_if(members_, [](const Ref<Toggle>& r) { return !r; });
    for (auto& r : members_)
        if (r.get() == t) return;
    members_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(members_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// Writes isOn_ directly instead of calling Set, which would ask the group again whether switching
// off is allowed.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Members are read through weak refs: a handler may destroy a toggle (or this group) mid-way.
    auto others = members_;
    Ref<ToggleGroup> self(this);
    for (auto& r : others) {
        Toggle* t = r.get();
        if (!t || t == on || !t->isOn()) continue;
        t->isOn_ = false;
        if (notify) t->onValueChanged.Invoke(false);
        if (!self) return;
    }
}

}  // namespace eng
