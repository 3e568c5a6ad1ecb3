/*
 * Puts a text on a bound banner instance and hands Tool the rise and fade, whose end action View
 * uses to return the banner to its pool.
 */
#include "framework/shell/PromptBanner.h"

#include "engine/ui/Templates.h"
#include "framework/tools/Tool.h"

PromptBanner::PromptBanner(eng::Node* bannerRoot)
    : root(bannerRoot),
      cg(&eng::Bind<eng::CanvasGroup>(bannerRoot, "")),
      des(&eng::Bind<eng::Text>(bannerRoot, "des")) {}

void PromptBanner::UpdateShow(const std::string& text, std::function<void()> action) {
    if (!root || !cg || !des) return;  // destroyed with its canvas: nothing to show on
    des->text = text;
    root->SetAsLastSibling();
    Tool::instance().Warning(cg.get(), std::move(action), 0, kRise, kRiseSeconds);
}
