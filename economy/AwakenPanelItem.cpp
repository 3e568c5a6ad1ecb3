/*
 * Sells income multipliers for one profit item, level by level, and keeps the row's marks, price
 * and button in step with the wallet. The saved level is the shared state: Level reads it from
 * storage, and RushItem and UpdateState derive what is shown from it. A tap runs OnClick, which
 * checks the price, takes the gold, raises the item's income, saves the next level and then
 * repaints. The price list has to be parsed before any of this, since it bounds the level.
 */
#include "economy/AwakenPanelItem.h"

#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/TextParse.h"
#include "framework/shell/View.h"

AwakenPanelItem::AwakenPanelItem(eng::Node* r, const Awake& a) : root(r), awake(a) {
    if (!r) throw std::invalid_argument("AwakenPanelItem needs the root of its template (got none)");
    // A price that does not parse ends the construction, so the list keeps one entry per level and
    // the current level is also the index of the next price.
    for (const std::string& p : awake.price) {
        const auto v = TextParse::ParseBigNum(p);
        if (!v) throw std::runtime_error("AwakenPanelItem: price \"" + p + "\" is not a big number");
        price.push_back(*v);
    }
    sprImg = &eng::Bind<eng::Image>(r, "sprImg");
    priceText = &eng::Bind<eng::Text>(r, "btn/priceText");
    nameText = &eng::Bind<eng::Text>(r, "nameText");
    btn = &eng::Bind<eng::Button>(r, "btn");
    for (size_t i = 0; i < manImg.size(); ++i) {
        manImg[i] = &eng::Bind<eng::Image>(r, "manImg_" + std::to_string(i));
        buffText[i] = &eng::Bind<eng::Text>(r, "buffText_" + std::to_string(i));
    }
    btn->onClick.AddListener([this] { OnClick(); }, r);

    const Model* model = Model::instance;
    // Stops at the shorter list: a record with fewer multipliers than labels leaves the remaining
    // labels as the template has them.
    for (size_t i = 0; i < buffText.size() && i < awake.multiplying.size(); ++i)
        buffText[i]->text = eng::Format("{0}x", awake.multiplying[i]);
    if (model) {
        const auto profit = model->profitDic.find(awake.id);
        if (profit != model->profitDic.end()) {
            sprImg->sprite = eng::SpriteCatalog::GetAtlasSprite(model->sprite, profit->second.head);
            sprImg->SetNativeSize();
        }
        nameText->text = model->GetLanguage(awake.id + 8);
    }
    RushItem();
}

AwakenPanelItem::~AwakenPanelItem() = default;

// With four prices the range is 0 to 4: 0 to 3 index the next price, 4 means nothing is left to
// buy.
int AwakenPanelItem::Level() const {
    // 0 to every level bought: the price list is indexed by it.
    return LocalData::GetInt("awake_" + std::to_string(awake.id) + "_Level", 0,
                             static_cast<int>(price.size()));
}

void AwakenPanelItem::RushItem() {
    const int level = Level();
    for (size_t i = 0; i < manImg.size(); ++i) {
        // At level 2, marks 0 and 1 are white and 2 and 3 black.
        const eng::Color c = static_cast<int>(i) < level ? eng::Color::White() : eng::Color::Black();
        manImg[i]->color = c;
        buffText[i]->color = c;
    }
    // Has to come before the price is chosen, because back() on an empty vector is undefined.
    if (price.empty()) {
        btn->interactable = false;
        priceText->text = "";
        return;
    }
    const bool more = level < static_cast<int>(price.size());
    // A fully bought row goes on showing its last price; UpdateState turns its button off.
    priceText->text = BigNum::Show(more ? price[static_cast<size_t>(level)] : price.back());
    if (GamePanel* game = GamePanel::Main())
        UpdateState(game->Gold());
    else
        btn->interactable = false;
}

void AwakenPanelItem::UpdateState(const BigNum::Value& gold) {
    const int level = Level();
    // The range test runs first, so at level 4 of 4 nothing is read past the end of the list.
    btn->interactable = level >= 0 && level < static_cast<int>(price.size()) &&
                        BigNum::CompareTo(gold, price[static_cast<size_t>(level)]) >= 0;
}

void AwakenPanelItem::OnClick() {
    const int level = Level();
    GamePanel* game = GamePanel::Main();
    if (!game || level < 0 || level >= static_cast<int>(price.size())) return;
    // A level is paid in gold: the next price, only while the wallet covers it.
    const BigNum::Value& cost = price[static_cast<size_t>(level)];
    if (BigNum::CompareTo(game->Gold(), cost) < 0) return;
    // The id serves as a position in profitList. A negative one turns into a huge size_t and fails
    // the same bounds test as one that is too large. The test precedes the payment, so a bad row
    // costs no gold.
    const size_t id = static_cast<size_t>(awake.id);
    if (id >= game->profitList.size() || awake.multiplying.empty()) {
        eng::log::Error("AwakenPanelItem: row " + std::to_string(awake.id) + " names no profit item");
        return;
    }
    // This may broadcast UpdateGold while the old level is still saved; the RushItem at the end
    // sets the button again from the new level.
    game->SetGold(BigNum::Subtract(game->Gold(), cost));
    // The first multiplier at every level, as the shop has always paid it.
    game->profitList[id]->AddIncome(static_cast<float>(awake.multiplying[0]), 0);
    LocalData::SetInt("awake_" + std::to_string(awake.id) + "_Level", level + 1);
    RushItem();
}
