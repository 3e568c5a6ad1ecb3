/*
 * Holds the bound parts of one slot and switches its look; TargetPanel writes the two texts itself
 * and calls SetIcon and SetReached when it fills a page.
 */
#include "economy/TargetPanelTargetItem.h"

#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

namespace {
const std::string& SpriteAtlas() {
    static const std::string kDefault = "Atlas/sprite";
    return Model::instance ? Model::instance->sprite : kDefault;
}
}  // namespace

TargetPanelTargetItem::TargetPanelTargetItem(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("TargetPanelTargetItem needs the root of its template (got none)");
    countText = &eng::Bind<eng::Text>(r, "countText");
    docText = &eng::Bind<eng::Text>(r, "docText");
    // The empty path binds the image on the root itself.
    bgImg = &eng::Bind<eng::Image>(r, "");
    icon = &eng::Bind<eng::Image>(r, "sprImage");
    checkImage = eng::BindNode(r, "checkImage");
}

void TargetPanelTargetItem::SetReached(bool reached) {
    if (reached) {
        // Sprite, material and text colour are set in both branches, since slots are reused from
        // page to page and would keep the former look.
        bgImg->sprite = eng::SpriteCatalog::GetAtlasSprite(SpriteAtlas(), "黄色有投影");
        bgImg->material = nullptr;
        docText->color = eng::Color{138 / 255.f, 80 / 255.f, 66 / 255.f, 1};
    } else {
        bgImg->sprite = eng::SpriteCatalog::GetAtlasSprite(SpriteAtlas(), "红底");
        bgImg->material = View::instance ? View::instance->gray : nullptr;
        docText->color = eng::Color{1, 98 / 255.f, 103 / 255.f, 1};
    }
    // Hidden by zero scale, so the node stays active.
    checkImage->localScale = reached ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
}

void TargetPanelTargetItem::SetIcon(int iconId) {
    icon->sprite = eng::SpriteCatalog::GetAtlasSprite(SpriteAtlas(), "target_" + std::to_string(iconId));
    icon->SetNativeSize();
}
