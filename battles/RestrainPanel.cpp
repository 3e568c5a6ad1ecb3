/*
 * Fills the captions of a help pop-up once, at construction, then leaves opening to View and
 * closing to CloseButton.
 */
#include "battles/RestrainPanel.h"

#include "battles/BattleLook.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"

RestrainPanel::RestrainPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("RestrainPanel needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    eng::Bind<eng::Text>(r, "title").text = battles::Text(136);
    eng::Bind<eng::Text>(r, "des").text = battles::Text(137);
    // The labels Text_0 to Text_4 share one caption.
    for (int i = 0; i < 5; ++i)
        eng::Bind<eng::Text>(r, "Text_" + std::to_string(i)).text = battles::Text(135);
    eng::Bind<eng::Button>(r, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, r);
}

void RestrainPanel::OpenPanel() {
    // Without a root or a View the call does nothing.
    if (transform && View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
}

// The close button and outside callers both end here, so there is one way to close.
void RestrainPanel::ClosePanel() {
    CloseButton::Close(transform.get());
}
