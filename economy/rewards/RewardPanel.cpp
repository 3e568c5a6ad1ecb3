/*
 * Binds a reward popup's nodes, credits gold, diamonds or cards to the player, fills the view and
 * opens it through View. The public entry points funnel into ShowCurrency or ShowCards, which
 * switch between reward_0 and reward_1 and store what must run at close. Crediting is done while
 * opening, so closing pays nothing. The two callback stores link both phases: ClosePanel empties
 * them before running their contents. Currency openings append a fly-in to callBack_1, whereas
 * card openings clear it first.
 */
#include "economy/rewards/RewardPanel.h"

#include <stdexcept>
#include <utility>

#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/TextParse.h"
#include "framework/shell/View.h"
#include "framework/tools/CurrencyAnim.h"

namespace {

// Returns a reference, so the fallback is a function-local static that outlives the call; a
// temporary would dangle.
const std::string& Text(int id) {
    static const std::string kNone;
    return Model::instance ? Model::instance->GetLanguage(id) : kNone;
}

const std::string& SpriteAtlas() {
    static const std::string kDefault = "Atlas/sprite";
    return Model::instance ? Model::instance->sprite : kDefault;
}

}  // namespace

std::string RewardPanel::TypeCaption(int type) {
    switch (type) {
        case 1:
            return eng::Captions::Shown("等级提升");
        case 2:
            return eng::Captions::Shown("收益加成");
        case 3:
            return eng::Captions::Shown("升级折扣");
        default:
            return {};
    }
}

RewardPanel::RewardPanel(eng::Node* r) : root(r) {
    if (!r) throw std::invalid_argument("RewardPanel needs the root of its template (got none)");
    // Zero scale keeps the popup invisible while its nodes stay bound and active.
    r->localScale = {0, 0, 0};
    reward_0 = eng::BindNode(r, "reward_0");
    reward_1 = eng::BindNode(r, "reward_1");
    gold = eng::BindNode(r, "reward_0/gold");
    diamond = eng::BindNode(r, "reward_0/diamond");
    goldText = &eng::Bind<eng::Text>(r, "reward_0/gold/Text");
    diamondText = &eng::Bind<eng::Text>(r, "reward_0/diamond/Text");
    eng::Node* group = reward_1.get();
    // Slots are found by name, not by child order: three children require card_0, card_1 and
    // card_2. The index in cards therefore matches the number in the name, and ShowCards fills
    // them in that order.
    for (int i = 0; i < group->childCount(); ++i) {
        eng::Node* slot = eng::BindNode(group, "card_" + std::to_string(i));
        cards.push_back({slot, &eng::Bind<eng::Image>(slot, ""), &eng::Bind<eng::Image>(slot, "Image"),
                         &eng::Bind<eng::Image>(slot, "type"), &eng::Bind<eng::Text>(slot, "des"),
                         &eng::Bind<eng::Text>(slot, "amount")});
    }
    eng::Bind<eng::Text>(r, "title").text = Text(kTitleText);
    eng::Bind<eng::Text>(r, "des").text = Text(kDesText);
    eng::Bind<eng::Text>(r, "confrim/Text").text = Text(kConfirmText);
    eng::Bind<eng::Button>(r, "confrim").onClick.AddListener([this] { ClosePanel(); }, r);
}

RewardPanel::~RewardPanel() = default;

bool RewardPanel::IsOpen() const {
    return View::instance && root && View::instance->IsOpen(root.get());
}

// ---- currency ----

void RewardPanel::OpenPanel(const BigNum::Value& count, std::function<void()> callback) {
    GamePanel* wallet = GamePanel::Main();
    if (!wallet) return eng::log::Error("RewardPanel: nothing paid, the game scene has no main screen");
    ShowGold(count, std::move(callback), wallet);
}

// A null wallet tells ShowGold to skip the credit while still showing the label and queueing the
// fly-in.
void RewardPanel::ShowPaidGold(const BigNum::Value& gold, std::function<void()> callback) {
    ShowGold(gold, std::move(callback), nullptr);
}

void RewardPanel::ShowGold(const BigNum::Value& count, std::function<void()> callback, GamePanel* creditTo) {
    ShowCurrency(Type::gold, std::move(callback));
    if (creditTo) creditTo->SetGold(BigNum::Add(creditTo->Gold(), count));
    goldText->text = "+" + BigNum::Show(count);
    callBack_1.push_back([this] { PlayFlyIn(Type::gold); });
    Open();
}

void RewardPanel::OpenPanel(int count, std::function<void()> callback) {
    GamePanel* wallet = GamePanel::Main();
    // Checked before ShowCurrency, so a missing wallet leaves the popup and its pending callbacks
    // untouched.
    if (!wallet) return eng::log::Error("RewardPanel: nothing paid, the game scene has no main screen");
    ShowCurrency(Type::diamond, std::move(callback));
    diamondText->text = "+" + std::to_string(count);
    // The sum is formed in 64 bits because int could overflow first: 2147483640 + 20 gives
    // 2147483660, which only then goes to SaturateToInt.
    wallet->SetDiamond(eng::SaturateToInt(static_cast<int64_t>(wallet->Diamond()) + count));
    callBack_1.push_back([this] { PlayFlyIn(Type::diamond); });
    Open();
}

void RewardPanel::ShowCurrency(Type type, std::function<void()> callback) {
    // Assignment replaces a currency callback still waiting, while fly-ins accumulate in
    // callBack_1. After two gold openings, one close runs two fly-ins and the second caller's
    // callback.
    callBakc_2 = std::move(callback);
    reward_0->SetActive(true);
    reward_1->SetActive(false);
    gold->SetActive(type == Type::gold);
    diamond->SetActive(type == Type::diamond);
    // Drawn above every other panel of the canvas.
    root->SetAsLastSibling();
}

void RewardPanel::PlayFlyIn(Type type) {
    // This runs at close, possibly long after it was queued, so View and root are tested again
    // here. The fly-in starts from the root's position at that moment.
    if (!View::instance || !root) return;
    CurrencyAnim* anim =
        type == Type::gold ? View::instance->goldAnim.get() : View::instance->diamondAnim.get();
    if (anim) anim->PlayCurrencyAnim(root->position());
}

// ---- cards ----

void RewardPanel::OpenPanel(const std::vector<std::string>& ids, std::function<void()> callback) {
    ShowCards(CardKeys(ids), std::move(callback));
}

void RewardPanel::ShowOwnedCards(const std::vector<std::string>& ids, std::function<void()> callback) {
    ShowCards(CardKeys(ids), std::move(callback), false);
}

// Keeps order and duplicates, dropping only text that does not parse: "3", "x", "3" becomes 3, 3.
// Whether a number names a real card is decided later, in ShowCards.
std::vector<int> RewardPanel::CardKeys(const std::vector<std::string>& ids) {
    std::vector<int> keys;
    keys.reserve(ids.size());
    for (const std::string& id : ids) {
        if (const auto key = TextParse::ParseInt(id)) {
            keys.push_back(*key);
        } else {
            eng::log::Error("RewardPanel: the card id \"" + id +
                            "\" is not a whole number; the card is skipped");
        }
    }
    return keys;
}

void RewardPanel::OpenPanel(const std::vector<int>& ids, std::function<void()> callback) {
    ShowCards(ids, std::move(callback));
}

void RewardPanel::ShowCards(const std::vector<int>& ids, std::function<void()> callback, bool credit) {
    const Model* model = Model::instance;
    if (!model) throw std::logic_error("RewardPanel: the Model must be built before cards are paid");
    // Every id is checked before anything is credited: a card that does not exist is never half paid.
    std::vector<const Propbar*> props;
    props.reserve(ids.size());
    for (int id : ids) {
        const auto found = model->treasureChestPropDic.find(id);
        if (found == model->treasureChestPropDic.end()) {
            eng::log::Error("RewardPanel: Data/item has no card " + std::to_string(id) +
                            "; the card is skipped");
            continue;
        }
        props.push_back(&found->second);
    }
    if (props.size() > cards.size())
        eng::log::Error("RewardPanel: " + std::to_string(props.size()) + " cards for " +
                        std::to_string(cards.size()) + " slots; every card is owned, the first " +
                        std::to_string(cards.size()) + " are shown");

    reward_1->SetActive(true);
    reward_0->SetActive(false);
    const std::string& atlas = SpriteAtlas();
    // Walks all valid cards, not just the visible ones. With five cards and three slots, indexes 3
    // and 4 skip the drawing block but still reach the credit step below.
    for (size_t j = 0; j < props.size(); ++j) {
        const Propbar& p = *props[j];
        if (j < cards.size()) {
            Card& slot = cards[j];
            slot.card->SetActive(true);
            // Only quality 1 selects kRareFrame; every other value gets kFrame.
            slot.frame->sprite =
                eng::SpriteCatalog::GetAtlasSprite(atlas, p.quality == 1 ? kRareFrame : kFrame);
            slot.head->sprite =
                eng::SpriteCatalog::GetAtlasSprite(atlas, "card" + std::to_string(p.character));
            slot.type->sprite =
                eng::SpriteCatalog::GetAtlasSprite(atlas, "propType_" + std::to_string(p.type));
            if (std::string caption = TypeCaption(p.type); !caption.empty()) slot.des->text = caption;
            slot.amount->text = eng::Format(Text(kAmountText), p.param);
        }
        if (credit) Model::instance->HavePropListAdd(p.id);
    }
    // Slots beyond the reward are switched off, since an earlier, larger reward may have left them
    // active. Two cards in three slots hide index 2; an empty list hides them all, and the popup
    // still opens.
    for (size_t j = props.size(); j < cards.size(); ++j) cards[j].card->SetActive(false);

    // The card caller's callback takes the place of any fly-in still pending; the currency callback stays.
    callBack_1.clear();
    // An empty callback is not queued. If gold was pending, the close then runs this callback
    // first and the gold caller's afterwards.
    if (callback) callBack_1.push_back(std::move(callback));
    Open();
}

// ---- open and close ----

void RewardPanel::Open() {
    if (!View::instance) throw std::logic_error("RewardPanel needs View::instance to open");
    View::instance->OpenPanel(root.get(), PanelAnim::OpenType::Type_1);
}

// Callbacks run synchronously after View has been told to close, from local copies, so they may
// change the member queues without disturbing the loop.
void RewardPanel::ClosePanel() {
    // A second tap while the close animation runs closes nothing again.
    if (!IsOpen()) return;
    View::instance->ClosePanel(root.get(), PanelAnim::CloseType::Type_1);
    // Both are taken before either runs: a callback that opens the popup again queues for the next close.
    std::vector<std::function<void()>> first = std::move(callBack_1);
    std::function<void()> second = std::move(callBakc_2);
    callBack_1.clear();
    // A moved-from std::function has an unspecified value, so it is reset explicitly; otherwise a
    // later close might run the old callback again.
    callBakc_2 = nullptr;
    for (auto& action : first)
        if (action) action();
    if (second) second();
}
