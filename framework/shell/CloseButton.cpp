/*
 * Closes a panel through View, when both exist; the click listener holds the panel by reference,
 * so a destroyed panel is ignored.
 */
#include "framework/shell/CloseButton.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "framework/shell/View.h"

void CloseButton::Close(eng::Node* panel) {
    if (panel && View::instance) View::instance->ClosePanel(panel, PanelAnim::CloseType::Type_1);
}

void CloseButton::Wire(eng::Button& button, eng::Node* panel) {
    button.onClick.AddListener([ref = eng::Ref<eng::Node>(panel)] { Close(ref.get()); }, panel);
}
