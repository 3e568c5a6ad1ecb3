#include "engine/ui/Toggle.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

Toggle::Toggle(const Toggle& o)
    : Component(o),
      IPointerClickHandler(o),
      interactable(o.interactable),
      onValueChanged(o.onValueChanged),
      isOn_(o.isOn_) {}

Toggle::~Toggle() {
    // The group's list holds weak refs, which read empty from here on; nothing else to undo.
}

std::unique_ptr<Component> Toggle::Clone() const {
    auto c = std::make_unique<Toggle>(*this);
    c->group_ = group_.CopyFor(node());
    c->pendingRoute_ = true;  // joins the group when it wakes (or is first asked for it)
    return c;
}

void Toggle::Awake() {
    group();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get(node())) g->Unregister(this);
}

ToggleGroup* Toggle::group() const {
    ToggleGroup* g = group_.Get(node());
    if (g && pendingRoute_) {
        // A copy read before it woke: join now so the group knows it.
        auto* self = const_cast<Toggle*>(this);
        self->pendingRoute_ = false;
        g->Register(self);
        if (isOn_) g->NotifyToggleOn(self, false);
    }
    return g;
}

void Toggle::SetGroup(ToggleGroup* g) {
    pendingRoute_ = false;
    if (ToggleGroup* old = group_.Get(node())) old->Unregister(this);
    group_.Set(g);
    if (!g) return;
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this, false);
}

bool Toggle::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(node());
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group();
    // A group that does not allow switching off keeps its last toggle on.
    if (!on && g && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;
    isOn_ = on;
    if (on && g) g->NotifyToggleOn(this, notify);  // the old toggle's handler runs first
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!isOn_, true);
}

}  // namespace eng
