/*
 * Prepares the arena help window: hides its root at zero scale, wires the close button and checks
 * the text lines.
 */
#include "battles/arena/ArenaHelpWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"

ArenaHelpWindow::ArenaHelpWindow(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("ArenaHelpWindow needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    CloseButton::Wire(eng::Bind<eng::Button>(r, "closeBtn"), r);
    // The results are dropped; binding only makes a template without one of Text_0 to Text_3 fail
    // here.
    for (int i = 0; i < 4; ++i) eng::BindNode(r, "Text_" + std::to_string(i));
}
