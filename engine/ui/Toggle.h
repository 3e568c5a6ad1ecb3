#pragma once
// An on/off toggle (a tab). A click flips it while interactable (see Button). onValueChanged runs on every
// change.
//
// In a ToggleGroup: turning one toggle on turns the one that was on off first, so the old toggle's handler
// runs before the new one's (the old tab closes its panel, then the new tab opens its own). A group that does
// not allow switching off keeps its last toggle on.
#include "engine/core/Component.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Link.h"
#include "engine/ui/Signal.h"

namespace eng {

class ToggleGroup;

class Toggle final : public Component, public IPointerClickHandler {
  public:
    bool interactable = true;
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Changes the state and notifies (listeners of this toggle and, through the group, of the one turned
    // off).
    void SetIsOn(bool on);
    // Changes the state (and the group's other toggles) without running any listener.
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const;
    // Joins a group (nullptr leaves it). When this toggle is on, the group's other toggles go off without
    // notice. A copy of a toggle joins its group the same way when it wakes.
    void SetGroup(ToggleGroup* g);

    bool IsInteractable() const;
    void OnPointerClick(PointerEventData& eventData) override;

    Toggle() = default;
    Toggle(const Toggle& o);
    Toggle& operator=(const Toggle&) = delete;
    ~Toggle() override;
    void Awake() override;
    void OnDestroy() override;
    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "Toggle"; }

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_ = false;
    Link<ToggleGroup> group_;
    bool pendingRoute_ = false;  // a copy joins its group on Awake
};

}  // namespace eng
