#pragma once
// Buys arena hearts with diamonds, 5 a heart, up to a full stock of 10; the offer starts at the full refill
// and "add" / "less" change it. Resident: built once from kTemplate under the canvas, reached as
// View::instance->buyHeartWindow.
#include "engine/core/Node.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class BuyHeartWindow {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit BuyHeartWindow(eng::Node* root);
    BuyHeartWindow(const BuyHeartWindow&) = delete;
    BuyHeartWindow& operator=(const BuyHeartWindow&) = delete;

    void OpenWindow();
    void RushWindow();
    void OnAdd();
    void OnLess();
    // The buy button ("adBtn", no advertisement): pays and closes, or does nothing with too few diamonds.
    void OnBuy();
    void ClosePanel();

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Slider> productSlider;
    int buyHeartCount = 0;
    int canBuyHeartCount = 0;
    eng::Ref<eng::Text> moneyCountText;
    eng::Ref<eng::Text> buyHeartText;
    int money = 0;

    static constexpr const char* kTemplate = "Prefab/Submodule/buyHeartWindow";
    static constexpr int kHeartPrice = 5;
};
