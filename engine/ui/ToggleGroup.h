#pragma once
// Makes its toggles exclusive: at most one is on. With allowSwitchOff all may be off (the main screen's
// tabs); without it the toggle that is on stays on when clicked, and Start turns the first toggle on if none
// is. Membership is set by Toggle::SetGroup and does not depend on the toggles being active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

class Toggle;

class ToggleGroup final : public ComponentOf<ToggleGroup> {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the toggles that are on
    std::vector<Toggle*> toggles() const;        // every member, in the order they joined
    void SetAllTogglesOff(bool sendCallback = true);

    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : ComponentOf<ToggleGroup>(o), allowSwitchOff(o.allowSwitchOff) {}
    void Start() override;
    const char* TypeName() const override { return "ToggleGroup"; }

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    std::vector<Ref<Toggle>> members_;
};

}  // namespace eng
