/*
 * Sells arena hearts in a small window where the player picks how many to take. OpenWindow
 * measures the shortfall against a full stock, and the add and less buttons move the count between
 * 0 and that limit. Count, limit and price are fields shared by these handlers, so each change
 * recomputes the price before RushWindow redraws from them. OnBuy charges the stored price, passes
 * the hearts to the arena panel and closes.
 */
#include "battles/arena/BuyHeartWindow.h"

#include <algorithm>
#include <string>

#include "battles/arena/ArenaPanel.h"
#include "battles/arena/ArenaRules.h"
#include "economy/GamePanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"

BuyHeartWindow::BuyHeartWindow(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("BuyHeartWindow needs the root of its template (got none)");
    r->localScale = {0, 0, 0};
    productSlider = &eng::Bind<eng::Slider>(r, "product");
    buyHeartText = &eng::Bind<eng::Text>(r, "product/Text");
    moneyCountText = &eng::Bind<eng::Text>(r, "number");
    eng::Bind<eng::Button>(r, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, r);
    eng::Bind<eng::Button>(r, "add").onClick.AddListener([this] { OnAdd(); }, r);
    eng::Bind<eng::Button>(r, "less").onClick.AddListener([this] { OnLess(); }, r);
    eng::Bind<eng::Button>(r, "adBtn").onClick.AddListener([this] { OnBuy(); }, r);
}

void BuyHeartWindow::OpenWindow() {
    View* view = View::instance;
    if (!view || !transform) return;
    // With 7 hearts of 10 in stock the offer is 3 and the price opens at 15 diamonds. Without an
    // arena panel the stock counts as full, so the offer is 0.
    const int hearts = view->arenaPanel ? view->arenaPanel->NowHeart() : ArenaRules::kFullHearts;
    // More hearts than a full stock (bought on top of a refill) leave nothing on offer.
    canBuyHeartCount = std::max(ArenaRules::kFullHearts - hearts, 0);
    buyHeartCount = canBuyHeartCount;
    money = kHeartPrice * buyHeartCount;
    RushWindow();
    view->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
}

void BuyHeartWindow::RushWindow() {
    buyHeartText->text = std::to_string(buyHeartCount);
    moneyCountText->text = std::to_string(money);
    // Nothing on offer (a full stock) shows an empty bar.
    productSlider->SetValue(canBuyHeartCount > 0
                                ? static_cast<float>(buyHeartCount) / static_cast<float>(canBuyHeartCount)
                                : 0.f);
}

void BuyHeartWindow::OnAdd() {
    // Stopping at the offer also keeps the slider's fraction at 1 or below.
    if (buyHeartCount >= canBuyHeartCount) return;
    ++buyHeartCount;
    money = kHeartPrice * buyHeartCount;
    RushWindow();
}

void BuyHeartWindow::OnLess() {
    if (buyHeartCount <= 0) return;
    --buyHeartCount;
    money = kHeartPrice * buyHeartCount;
    RushWindow();
}

void BuyHeartWindow::OnBuy() {
    View* view = View::instance;
    GamePanel* game = view ? view->gamePanel : nullptr;
    // Too few diamonds return before anything changes, so the window stays open with its count.
    if (!game || game->Diamond() < money) return;
    game->SetDiamond(game->Diamond() - money);
    if (ArenaPanel* arena = view->arenaPanel) {
        // The stock is read again here, so a change since the window opened is kept.
        arena->SetNowHeart(arena->NowHeart() + buyHeartCount);
        arena->RushHeart();
    }
    ClosePanel();
}

void BuyHeartWindow::ClosePanel() {
    CloseButton::Close(transform.get());
}
