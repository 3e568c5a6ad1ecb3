/*
 * Shows the time left of one buff as a slider. The constructor picks one of two bars by the card's
 * type and fills it, and later RushShow calls refill that same bar.
 */
#include "economy/rewards/ProfitBuffItem.h"

#include <stdexcept>

#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"

ProfitBuffItem::ProfitBuffItem(eng::Node* r, const Propbar& p) : root(r), prop(p) {
    if (!r) throw std::invalid_argument("ProfitBuffItem needs the root of its template (got none)");
    powerRT = eng::BindNode(r, "power");
    spendRT = eng::BindNode(r, "spend");
    powerSlider = &eng::Bind<eng::Slider>(r, "power/product");
    spendSlider = &eng::Bind<eng::Slider>(r, "spend/product");
    // "power" is the discount's bar, "spend" the income's.
    const bool discount = prop.type == 3;
    powerRT->SetActive(discount);
    spendRT->SetActive(!discount);
    // Comes last because RushShow needs both the card and the bound sliders.
    RushShow(prop.param);
}

ProfitBuffItem::~ProfitBuffItem() {
    if (eng::Node* n = root.get()) eng::Destroy(n);
}

float ProfitBuffItem::MaxTime() {
    // Refused at load when not above 0.
    return Model::instance ? Model::instance->GlobalFloat("itemMaxTime") : 1.f;
}

// With "itemMaxTime" at 3600, 900 seconds left fill a quarter of the bar.
void ProfitBuffItem::RushShow(int time) {
    eng::Slider* bar = prop.type == 3 ? powerSlider.get() : spendSlider.get();
    if (bar) bar->SetValue(static_cast<float>(time) / MaxTime());
}
