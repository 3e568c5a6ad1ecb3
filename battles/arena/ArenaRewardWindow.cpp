/*
 * Builds the reward table hidden at zero scale, fills it once from the Model's dictionary, and
 * closes it from either of two buttons.
 */
#include "battles/arena/ArenaRewardWindow.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"

ArenaRewardWindow::ArenaRewardWindow(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("ArenaRewardWindow needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    eng::Bind<eng::Button>(r, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, r);
    eng::Bind<eng::Button>(r, "btn").onClick.AddListener([this] { ClosePanel(); }, r);
    // The result is dropped: the lookup makes a template without its list fail here instead of
    // later in InsItem.
    eng::BindNode(r, "scrollView/content");
}

void ArenaRewardWindow::InsItem() {
    // Existing rows turn a repeated call into a no-op; without a Model the list stays empty, so a
    // later call can still fill it.
    if (!transform || !rewardItemsList.empty() || !Model::instance) return;
    eng::Node* list = eng::BindNode(transform.get(), "scrollView/content");
    int index = 0;
    for (const auto& [id, reward] : Model::instance->arenaRewardDic) {
        try {
            rewardItemsList.push_back(std::make_unique<ArenaRewardItem>(
                eng::Templates::Instantiate(ArenaRewardItem::kTemplate, list), index++, reward));
        } catch (const std::exception& e) {
            // Rows built before the failure stay in the list.
            eng::log::Error(std::string("ArenaRewardWindow: ") + e.what());
            return;
        }
    }
}

void ArenaRewardWindow::ClosePanel() {
    CloseButton::Close(transform.get());
}
