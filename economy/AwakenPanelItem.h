#pragma once
// One row of the awaken page: a profit item's four level marks and the price of its next level, paid in gold.
#include <array>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Awake.h"
#include "framework/foundations/BigNum.h"

class AwakenPanelItem {
  public:
    AwakenPanelItem(eng::Node* root, const Awake& awake);
    ~AwakenPanelItem();
    AwakenPanelItem(const AwakenPanelItem&) = delete;
    AwakenPanelItem& operator=(const AwakenPanelItem&) = delete;

    // Saved "awake_{id}_Level".
    int Level() const;
    // The marks below the level white, the others black; the next price, the button live while affordable.
    void RushItem();
    void OnClick();
    // UpdateGold: the button follows the gold.
    void UpdateState(const BigNum::Value& gold);

    eng::Ref<eng::Node> root;
    Awake awake;
    eng::Ref<eng::Image> sprImg;
    std::array<eng::Ref<eng::Image>, 4> manImg;
    eng::Ref<eng::Text> priceText, nameText;
    std::array<eng::Ref<eng::Text>, 4> buffText;
    eng::Ref<eng::Button> btn;
    std::vector<BigNum::Value> price;

    static constexpr const char* kTemplate = "Prefab/Submodule/awakenPanelItem";
};
