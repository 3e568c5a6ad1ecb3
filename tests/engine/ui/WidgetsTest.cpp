// Toggles and their groups, sliders, canvas-group alpha, and copies of widgets that point at other nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace eng;
using uitest::UiTestScene;

namespace {

using Log = std::vector<std::string>;

struct Tabs {
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
};

// Three tab toggles side by side at canvas x = -300, 0, 300, each logging "<i>:on" / "<i>:off".
Tabs MakeTabs(UiTestScene& t, Log& log, bool allowSwitchOff) {
    Tabs tabs;
    Node* bar = t.canvasNode->CreateChild("bar");
    tabs.group = bar->AddComponent<ToggleGroup>();
    tabs.group->allowSwitchOff = allowSwitchOff;
    for (int i = 0; i < 3; ++i) {
        auto* tg = t.AddImage(bar, "tab" + std::to_string(i), {-300.0f + 300 * i, 0}, {200, 100})
                       ->AddComponent<Toggle>();
        tg->SetGroup(tabs.group);
        tg->onValueChanged.AddListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? ":on" : ":off")); });
        tabs.toggles.push_back(tg);
    }
    return tabs;
}

}  // namespace

TEST(ToggleGroup, TheOldToggleHandlerRunsFirst) {
    UiTestScene t;
    Log log;
    Tabs tabs = MakeTabs(t, log, true);
    t.Tap({-300, 0});
    t.Tap({0, 0});
    t.Tap({300, 0});
    t.Tap({300, 0});  // all may be off
    EXPECT_EQ(log, (Log{"0:on", "0:off", "1:on", "1:off", "2:on", "2:off"}));
    EXPECT_FALSE(tabs.group->AnyTogglesOn());

    // Turning one on from code behaves the same; without notify nobody hears, but the group stays exclusive.
    log.clear();
    tabs.toggles[0]->SetIsOn(true);
    tabs.toggles[1]->SetIsOn(true);
    tabs.toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(log, (Log{"0:on", "0:off", "1:on"}));
    EXPECT_EQ(tabs.group->ActiveToggles(), (std::vector<Toggle*>{tabs.toggles[2]}));
}

TEST(ToggleGroup, WithoutSwitchOffOneStaysOn) {
    UiTestScene t;
    Log log;
    Tabs tabs = MakeTabs(t, log, false);
    t.Frame();  // Start turns the first on when none is
    EXPECT_TRUE(tabs.toggles[0]->isOn());
    t.Tap({-300, 0});  // clicking the one that is on keeps it on
    tabs.toggles[0]->SetIsOn(false);
    EXPECT_TRUE(tabs.toggles[0]->isOn());
    t.Tap({0, 0});
    EXPECT_EQ(log, (Log{"0:on", "0:off", "1:on"}));
    tabs.group->SetAllTogglesOff();
    EXPECT_FALSE(tabs.group->AnyTogglesOn());
}

TEST(ToggleGroup, AHandlerThatDestroysTheOtherTab) {
    UiTestScene t;
    Log log;
    Tabs tabs = MakeTabs(t, log, true);
    tabs.toggles[0]->SetIsOn(true);
    tabs.toggles[0]->onValueChanged.AddListener([&](bool on) {
        if (!on) Destroy(tabs.toggles[2]->node());
    });
    tabs.toggles[1]->SetIsOn(true);
    EXPECT_EQ(tabs.group->toggles().size(), 2u);
    tabs.toggles[0]->SetIsOn(true);
    EXPECT_EQ(log, (Log{"0:on", "0:off", "1:on", "1:off", "0:on"}));
}

TEST(Slider, FillFollowsTheClampedValue) {
    UiTestScene t;
    Node* bar = t.canvasNode->CreateChild("bar");
    Node* fill = bar->CreateChild("fill");
    auto* s = bar->AddComponent<Slider>();
    s->minValue = 10;
    s->maxValue = 20;
    s->SetFillRect(fill);
    struct Case {
        float value, stored, fill;
    };
    for (Case c : {Case{15, 15, 0.5f}, Case{25, 20, 1}, Case{-3, 10, 0}, Case{12.5f, 12.5f, 0.25f}}) {
        s->SetValue(c.value);
        EXPECT_FLOAT_EQ(s->value(), c.stored);
        EXPECT_FLOAT_EQ(fill->anchorMax.x, c.fill);
        EXPECT_FLOAT_EQ(fill->anchorMin.x, 0);
    }
    s->maxValue = 10;  // an empty range shows empty instead of dividing by zero
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0);
}

TEST(CanvasGroup, NestedAlphasMultiply) {
    UiTestScene t;
    Node* outer = t.canvasNode->CreateChild("outer");
    Node* inner = outer->CreateChild("inner");
    Node* leaf = inner->CreateChild("leaf");
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* g = inner->AddComponent<CanvasGroup>();
    g->alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.25f);
    g->alpha = 3;  // out of range counts as 1
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.5f);
    g->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(t.canvasNode), 1);
}

TEST(WidgetCopies, PointIntoTheCopy) {
    UiTestScene t;
    Node* tabs = t.canvasNode->CreateChild("tabs");
    auto* group = tabs->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    Node* item = tabs->CreateChild("item");
    auto* toggle = item->AddComponent<Toggle>();
    toggle->SetGroup(group);
    toggle->SetIsOn(true);
    Node* view = item->CreateChild("view");
    auto* scroll = view->AddComponent<ScrollRect>();
    Node* content = view->CreateChild("content");
    scroll->SetContent(content);
    Node* bar = item->CreateChild("bar");
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(bar->CreateChild("fill"));

    // A copy of the item next to it: its toggle joins the same group (outside the copy), its scroll view and
    // slider point at their own children.
    Node* copy = Instantiate(*item, tabs);
    auto* copyToggle = copy->GetComponent<Toggle>();
    ASSERT_NE(copyToggle, nullptr);
    EXPECT_EQ(copyToggle->group(), group);
    EXPECT_EQ(copy->Find("view")->GetComponent<ScrollRect>()->content(), copy->Find("view/content"));
    EXPECT_EQ(copy->Find("bar")->GetComponent<Slider>()->fillRect(), copy->Find("bar/fill"));
    EXPECT_EQ(scroll->content(), content);

    // The copy came in on and joined as SetGroup does: the group stays exclusive, nobody is notified.
    EXPECT_TRUE(copyToggle->isOn());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(copyToggle->onValueChanged.listenerCount(), 0);
}
