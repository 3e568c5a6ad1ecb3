#pragma once
// A running card buff's badge on a profit item: the income bar ("spend") for a type 2 card or the discount
// bar
// ("power") for a type 3 card, filled by the seconds left over "itemMaxTime". Built by
// ProfitItem::UpdateBuffShow on an instance of kTemplate; the item owns it and destroys it when the buff
// ends.
#include "engine/core/Node.h"
#include "engine/ui/Slider.h"
#include "framework/foundations/Propbar.h"

class ProfitBuffItem {
  public:
    // root: an instance of kTemplate. Shows the part of the card's type with its bar at param /
    // "itemMaxTime". Throws eng::ResourceError naming a missing part.
    ProfitBuffItem(eng::Node* root, const Propbar& prop);
    ~ProfitBuffItem();
    ProfitBuffItem(const ProfitBuffItem&) = delete;
    ProfitBuffItem& operator=(const ProfitBuffItem&) = delete;

    // The bar of the shown part at time / "itemMaxTime".
    void RushShow(int time);

    eng::Ref<eng::Node> root;
    Propbar prop;
    eng::Ref<eng::Node> powerRT, spendRT;
    eng::Ref<eng::Slider> powerSlider, spendSlider;

    static constexpr const char* kTemplate = "Prefab/profitBuffItem";

  private:
    static float MaxTime();
};
