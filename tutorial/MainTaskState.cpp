/*
 * Reads the panel's state from its root's horizontal scale; a missing view or root also counts as
 * closed.
 */
#include "tutorial/MainTaskState.h"

#include "framework/shell/View.h"
#include "goals/MainTaskPanel.h"

bool MainTaskState::PanelClosed() {
    const MainTaskPanel* panel = View::instance ? View::instance->mainTaskPanel : nullptr;
    const eng::Node* root = panel ? panel->transform.get() : nullptr;
    return !root || root->localScale.x == 0;
}
