/*
 * Drives the tab look from the toggle's change event; a mask is hidden by zero scale, so its node
 * stays active, and turning off keeps the sibling order.
 */
#include "economy/SubTab.h"

void SubTab::Show(bool isOn, eng::Toggle* toggle, eng::Node* mask) {
    if (isOn) {
        if (toggle) toggle->node()->SetAsLastSibling();
        if (mask) mask->localScale = {0, 0, 0};
    } else if (mask) {
        mask->localScale = {1, 1, 1};
    }
}

void SubTab::Wire(eng::Toggle& toggle, eng::Node* mask, eng::Node* owner) {
    eng::Ref<eng::Toggle> t = &toggle;
    eng::Ref<eng::Node> m = mask;
    toggle.onValueChanged.AddListener([t, m](bool on) { Show(on, t.get(), m.get()); }, owner);
}
