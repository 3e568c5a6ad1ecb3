/*
 * Turns the screen size into a scale factor on request and stores nothing. Apply only asks the
 * canvas to refresh, and the canvas then reads the factor back.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace eng {

float CanvasScaler::ScaleFactor() const {
    // Written as a negated comparison so that NaN is caught too.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
        log::Error("CanvasScaler on " + (node() ? node()->Path() : std::string("(no node)")) +
                   ": the reference resolution must be positive");
        return 1;
    }
    float m =
        matchWidthOrHeight == matchWidthOrHeight ? Clamp01(matchWidthOrHeight) : 0;  // NaN matches width
    float lw = std::log2(Screen::width() / referenceResolution.x);
    float lh = std::log2(Screen::height() / referenceResolution.y);
    // With lw = 1, lh = 0 and m = 0.5 the result is 2^0.5, about 1.41.
    return std::exp2(Lerp(lw, lh, m));
}

void CanvasScaler::Apply() {
    if (!node()) return;
    if (auto* c = node()->GetComponent<Canvas>()) c->Refresh();
}

}  // namespace eng
