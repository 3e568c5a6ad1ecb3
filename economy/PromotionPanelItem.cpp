/*
 * Draws one diamond offer and carries out its purchase. The constructor binds the parts of the
 * row, wires the buy button and calls RushItem, which fills in texts and pictures by offer type
 * and decides whether the button takes taps. ClickBtn takes the diamonds through GamePanel before
 * it grants the reward, then has the owning PromotionPanel redraw the balance. The row holds that
 * panel by reference, so the panel must outlive it.
 */
#include "economy/PromotionPanelItem.h"

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "economy/PromotionPanel.h"
#include "engine/base/Format.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/CurrencyAnim.h"
#include "framework/tools/Tool.h"

PromotionPanelItem::PromotionPanelItem(eng::Node* r, const DiamondShop& offer, PromotionPanel& owner)
    : root(r), diamondShop(offer), owner_(owner) {
    if (!r) throw std::invalid_argument("PromotionPanelItem needs the root of its template (got none)");
    desText = &eng::Bind<eng::Text>(r, "desText");
    rewardText = &eng::Bind<eng::Text>(r, "rewardText");
    countText = &eng::Bind<eng::Text>(r, "btn/countText");
    btnLightImg = &eng::Bind<eng::Image>(r, "btnLightImg");
    typeImg = &eng::Bind<eng::Image>(r, "typeImg");
    btn = &eng::Bind<eng::Button>(r, "btn");
    eng::Bind<eng::Image>(r, "").color = offer.id % 2 == 1
                                             ? eng::Color{250 / 255.f, 139 / 255.f, 114 / 255.f, 1}
                                             : eng::Color{1, 215 / 255.f, 105 / 255.f, 1};
    btn->onClick.AddListener([this] { ClickBtn(); }, r);
    RushItem();
}

void PromotionPanelItem::RushItem() {
    const Model* model = Model::instance;
    const std::string atlas = model ? model->sprite : "Atlas/sprite";
    const DiamondShop& d = diamondShop;
    switch (d.type) {
        case 4:
            desText->text = eng::Format(eng::Captions::Shown("全体公司收益 X{0}"), d.parm);
            typeImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, "income");
            break;
        case 3:
            // The parameter of a type 3 offer is in seconds: 7200 shows 2, and the float division
            // keeps part hours, so 5400 shows 1.5.
            desText->text = eng::Format(eng::Captions::Shown("获得 {0} 小时收益"),
                                        static_cast<float>(d.parm) / 60.f / 60.f);
            typeImg->sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, "speed");
            break;
        case 1:
            desText->text = eng::Format(eng::Captions::Shown("钻石 X{0}"), d.parm);
            break;
        default:
            break;
    }
    // What a type 1 or 2 offer would grant is not defined: such offers show but cannot be bought.
    btn->interactable = d.type == 3 || d.type == 4;
    if (model) rewardText->text = model->GetLanguage(d.name);
    eng::Image& pic = eng::Bind<eng::Image>(root.get(), "sprImage");
    pic.sprite = eng::SpriteCatalog::GetAtlasSprite(atlas, d.pic);
    pic.SetNativeSize();
    countText->text = std::to_string(d.price);
}

// The balance is tested on the tap because RushItem enables the button by offer type alone, not by
// the diamonds held. A balance equal to the price is enough.
void PromotionPanelItem::ClickBtn() {
    GamePanel* game = GamePanel::Main();
    View* view = View::instance;
    const DiamondShop& d = diamondShop;
    if (!game || !view) return;
    if (d.type == 4 || d.type == 3) {
        if (game->Diamond() < d.price) {
            view->ShowPromptBanner(eng::Captions::Shown("钻石不足！"), 0.2f);
            owner_.ShowDiamonds();
            return;
        }
    }
    if (d.type == 4) {
        game->SetDiamond(game->Diamond() - d.price);
        // The items in play take the multiplier at once, and the saved product grows by the same
        // factor: 6 held and an x2 offer give 12. The two steps belong together, or the saved
        // product would no longer tell what was bought.
        for (auto& item : game->profitList) item->AddIncome(static_cast<float>(d.parm), 0);
        owner_.SetTotalBuffCount(
            BigNum::Multiply(PromotionPanel::TotalBuffCount(), static_cast<float>(d.parm)));
        view->ShowPromptBanner(eng::Captions::Shown("使用成功"), 0.2f);
        view->ShowPromptBanner(eng::Captions::Shown("全体产出收益x") + std::to_string(d.parm), 0.2f);
    } else if (d.type == 3) {
        game->SetDiamond(game->Diamond() - d.price);
        // Income gets the parameter in seconds, while the event carries hours: 7200 adds the
        // income for 7200 seconds and broadcasts 2.
        game->SetGold(BigNum::Add(game->Gold(), game->Income(d.parm)));
        EventCenter::Broadcast(EventName::BuyHourIncome, d.parm / 3600);
        const eng::Vec3 from[] = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
        for (int i = 0; i < 4; ++i) {
            const eng::Vec3 at = from[i];
            // The four animations start after 0.2, 0.4, 0.6 and 0.8 s, one for each corner. The
            // view is looked up again when each one fires, as it may be gone by then, and the
            // corner is captured by value because the array ends with this block.
            Tool::instance().Delay(
                0.2f * static_cast<float>(i + 1),
                [at] {
                    if (View::instance && View::instance->goldAnim)
                        View::instance->goldAnim->PlayCurrencyAnim(at);
                },
                root.get());
        }
    }
    owner_.ShowDiamonds();
}
