/*
 * Draws one inventory slot from the model's owned list and reports taps on it. RushItemValue looks
 * up the entry at the given index, copies its card into prop and sets hasCard_, which the tap
 * handler checks before it calls the inventory back. The inventory then selects the slot and calls
 * Punch for the visual answer.
 */
#include "economy/rewards/PropbarPanelItem.h"

#include <stdexcept>
#include <utility>

#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"

std::string PropbarPanelItem::TypeCaption(int type) {
    switch (type) {
        case 1:
            return eng::Captions::Shown("等级增加");
        case 2:
            return eng::Captions::Shown("收益翻倍");
        case 3:
            return eng::Captions::Shown("升级减半");
        default:
            return {};
    }
}

PropbarPanelItem::PropbarPanelItem(eng::Node* r, std::function<void(PropbarPanelItem&)> onSelect) : root(r) {
    if (!r) throw std::invalid_argument("PropbarPanelItem needs the root of its template (got none)");
    cardRT = eng::BindNode(r, "card");
    bgImg = &eng::Bind<eng::Image>(r, "card/bgImg");
    sprImg = &eng::Bind<eng::Image>(r, "card/sprImg");
    redImg = &eng::Bind<eng::Image>(r, "card/redImg");
    typeImg = &eng::Bind<eng::Image>(r, "card/typeImg");
    slotImg = &eng::Bind<eng::Image>(r, "slotImg");
    infoText = &eng::Bind<eng::Text>(r, "card/infoText");
    redText = &eng::Bind<eng::Text>(r, "card/redText");
    btn = &eng::Bind<eng::Button>(r, "card/bgImg");
    // An empty slot keeps the index of the card it last showed, so the hasCard_ test stops a tap
    // from selecting by that old number.
    btn->onClick.AddListener(
        [this, select = std::move(onSelect)] {
            if (hasCard_ && select) select(*this);
        },
        r);
}

PropbarPanelItem::~PropbarPanelItem() {
    // Erasing the slot from the inventory's list therefore also takes its object off the screen.
    if (eng::Node* n = root.get()) eng::Destroy(n);
}

void PropbarPanelItem::RushItemValue(int i) {
    const Model* model = Model::instance;
    const bool owned = model && i >= 0 && i < static_cast<int>(model->havePropList.size());
    const Propbar* p = nullptr;
    if (owned) {
        // An owned entry holds the card id first and the count second; the id is looked up in the
        // card table here.
        const auto found = model->treasureChestPropDic.find(model->havePropList[static_cast<size_t>(i)][0]);
        if (found != model->treasureChestPropDic.end())
            p = &found->second;
        else
            eng::log::Error("PropbarPanelItem: the owned card " +
                            std::to_string(model->havePropList[static_cast<size_t>(i)][0]) +
                            " is not in Data/item; its slot shows empty");
    }
    hasCard_ = p != nullptr;
    // The card and the empty-slot image take opposite scales, so exactly one of them is visible.
    cardRT->localScale = hasCard_ ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
    slotImg->node()->localScale = hasCard_ ? eng::Vec3{0, 0, 0} : eng::Vec3{1, 1, 1};
    // prop and index keep their earlier values from here on, so they describe this slot only while
    // HasCard() is true.
    if (!p) return;

    prop = *p;
    index = i;
    const int count = model->havePropList[static_cast<size_t>(i)][1];
    redText->text = std::to_string(count);
    const eng::Vec3 badge = count > 1 ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0};
    redImg->node()->localScale = badge;
    // The number is a sibling of its badge image in this template, not a child, so it has to be
    // scaled separately.
    redText->node()->localScale = badge;
    const std::string& atlas = model->sprite;
    bgImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, prop.quality == 1 ? "紫色卡框" : "卡框");
    typeImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, "propType_" + std::to_string(prop.type));
    sprImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, "card" + std::to_string(prop.character));
    // A type without a caption leaves the text that was there.
    if (std::string caption = TypeCaption(prop.type); !caption.empty()) infoText->text = caption;
}

void PropbarPanelItem::Punch() {
    eng::Node* n = root.get();
    if (!n) return;
    // A quick second tap can cut a punch short at, say, 1.03. Stopping it and resetting the scale
    // makes each punch start from 1 and take 0.2 s in total.
    eng::tw::KillAll(n);
    n->localScale = {1, 1, 1};
    eng::tw::NewSequence()
        .Append(eng::tw::DOScale(n, 1.05f, 0.1f))
        .Append(eng::tw::DOScale(n, 1.f, 0.1f))
        .SetLink(n);
}
