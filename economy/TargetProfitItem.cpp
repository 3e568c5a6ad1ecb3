/*
 * Draws one tab and reports taps through the onSelect callback. It does not mark itself:
 * TargetPanel answers the tap by calling SetYellow on the old and new tabs, and calls UpdateShow
 * when levels must be read afresh.
 */
#include "economy/TargetProfitItem.h"

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Format.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

namespace {
const std::string& SpriteAtlas() {
    static const std::string kDefault = "Atlas/sprite";
    return Model::instance ? Model::instance->sprite : kDefault;
}
}  // namespace

TargetProfitItem::TargetProfitItem(eng::Node* r, int i, std::function<void(int)> onSelect)
    : root(r), index(i) {
    if (!r) throw std::invalid_argument("TargetProfitItem needs the root of its template (got none)");
    bgImg = &eng::Bind<eng::Image>(r, "bg");
    sprImage = &eng::Bind<eng::Image>(r, "sprImage");
    levelText = &eng::Bind<eng::Text>(r, "levelText");
    // The listener is registered with r as its owner and captures this, so the tab object must
    // stay alive while its node can be tapped.
    eng::Bind<eng::Button>(r, "").onClick.AddListener(
        [this, onSelect = std::move(onSelect)] {
            if (onSelect) onSelect(index);
        },
        r);
}

void TargetProfitItem::UpdateShow() {
    sprImage->sprite = eng::SpriteCatalog::GetAtlasSprite(SpriteAtlas(), "target_" + std::to_string(index));
    sprImage->SetNativeSize();
    // Level 0 is shown while there is no game panel or its list is too short for this index.
    int level = 0;
    if (View::instance && View::instance->gamePanel) {
        const auto& list = View::instance->gamePanel->profitList;
        if (static_cast<size_t>(index) < list.size()) level = list[static_cast<size_t>(index)]->CurLv();
    }
    levelText->text = eng::Format("Lv.{0}", level);
}

void TargetProfitItem::SetYellow(bool yellow) {
    // RushProfitBtns reads this flag to find the tab to unmark, so it must change together with
    // the sprite.
    isYellow = yellow;
    bgImg->sprite = eng::SpriteCatalog::GetAtlasSprite(SpriteAtlas(), yellow ? "黄色有投影" : "红底");
}
