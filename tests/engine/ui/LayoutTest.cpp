// Vertical and grid layouts: where children go, and that they stay there once the layout is turned off.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayout.h"

using namespace eng;
using uitest::UiTestScene;

namespace {

// Top-left corner of a child's rect in its parent's local space, measured from the parent's top-left corner.
Vec2 TopLeft(const Node& child) {
    const Node& p = *child.parent();
    Vec2 ps = p.RectSize();
    Vec3 lp = child.localPosition();
    Vec2 cs = child.RectSize();
    float left = lp.x - child.pivot.x * cs.x + p.pivot.x * ps.x;
    float top = lp.y + (1 - child.pivot.y) * cs.y - (1 - p.pivot.y) * ps.y;
    return {left, -top};
}

Node* Column(UiTestScene& t, int children) {
    Node* col = t.canvasNode->CreateChild("column");
    col->sizeDelta = {400, 1000};
    for (int i = 0; i < children; ++i) {
        Node* c = col->CreateChild("card" + std::to_string(i));
        c->sizeDelta = {200, 100};
        c->pivot = {0.3f, 0.8f};  // layouts place rects, whatever the pivot
    }
    return col;
}

}  // namespace

TEST(VerticalLayout, StacksActiveChildrenByAlignment) {
    struct Case {
        const char* what;
        TextAnchor align;
        bool controlWidth;
        std::vector<Vec2> topLefts;  // of card0, card2 (card1 is inactive)
        float width;
    };
    // Inner area: 400 - 10 - 30 = 360 wide, 1000 - 20 - 40 = 940 high; stack = 100 + 15 + 100 = 215 high.
    const std::vector<Case> cases = {
        {"upper left", TextAnchor::UpperLeft, false, {{10, 20}, {10, 135}}, 200},
        {"middle center", TextAnchor::MiddleCenter, false, {{90, 382.5f}, {90, 497.5f}}, 200},
        {"lower right", TextAnchor::LowerRight, false, {{170, 745}, {170, 860}}, 200},
        {"control width", TextAnchor::UpperLeft, true, {{10, 20}, {10, 135}}, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTestScene t;
        Node* col = Column(t, 3);
        col->child(1)->SetActive(false);
        auto* v = col->AddComponent<VerticalLayout>();
        v->padding = {10, 30, 20, 40};
        v->spacing = 15;
        v->childAlignment = c.align;
        v->childControlWidth = c.controlWidth;
        t.Frame();
        for (int k = 0; k < 2; ++k) {
            Vec2 tl = TopLeft(*col->child(k * 2));
            EXPECT_NEAR(tl.x, c.topLefts[k].x, 1e-3);
            EXPECT_NEAR(tl.y, c.topLefts[k].y, 1e-3);
            EXPECT_NEAR(col->child(k * 2)->RectSize().x, c.width, 1e-3);
        }
    }
}

TEST(VerticalLayout, KeepsPositionsOnceDisabled) {
    UiTestScene t;
    Node* col = Column(t, 5);
    auto* v = col->AddComponent<VerticalLayout>();
    v->spacing = 10;
    t.Frame();
    v->SetEnabled(false);
    // Slant the column by hand, as the battle screen does; later frames must not undo it.
    for (int i = 0; i < 5; ++i) col->child(i)->anchoredPosition.x += 20.0f * (4 - i);
    t.Frame();
    t.Frame();
    for (int i = 0; i < 5; ++i) {
        Vec2 tl = TopLeft(*col->child(i));
        EXPECT_NEAR(tl.x, 20.0f * (4 - i), 1e-3) << i;
        EXPECT_NEAR(tl.y, 110.0f * i, 1e-3) << i;
    }
    // Enabled again, it takes them back.
    v->SetEnabled(true);
    t.Frame();
    EXPECT_NEAR(TopLeft(*col->child(0)).x, 0, 1e-3);
}

TEST(GridLayout, FillsRowsByColumnCount) {
    struct Case {
        const char* what;
        GridLayout::Constraint constraint;
        int count;
        float width;
        int columns;
    };
    const std::vector<Case> cases = {
        {"fixed 2 columns on a narrow list", GridLayout::Constraint::FixedColumnCount, 2, 983, 2},
        {"flexible: 983 holds one 487 cell plus 10 spacing only once", GridLayout::Constraint::Flexible, 0,
         983, 1},
        {"flexible: exactly two", GridLayout::Constraint::Flexible, 0, 984, 2},
        {"fixed count below 1 counts as 1", GridLayout::Constraint::FixedColumnCount, 0, 983, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTestScene t;
        Node* list = t.canvasNode->CreateChild("list");
        list->sizeDelta = {c.width, 930};
        for (int i = 0; i < 5; ++i) list->CreateChild("cell" + std::to_string(i));
        auto* g = list->AddComponent<GridLayout>();
        g->cellSize = {487, 150};
        g->spacing = {10, 20};
        g->constraint = c.constraint;
        g->constraintCount = c.count;
        t.Frame();
        EXPECT_EQ(g->ColumnCount(), c.columns);
        for (int i = 0; i < 5; ++i) {
            Vec2 tl = TopLeft(*list->child(i));
            EXPECT_NEAR(tl.x, (i % c.columns) * 497.0f, 1e-3) << i;
            EXPECT_NEAR(tl.y, (i / c.columns) * 170.0f, 1e-3) << i;
            EXPECT_EQ(list->child(i)->RectSize(), (Vec2{487, 150}));
        }
    }
}

TEST(LayoutPhase, FittedContentScrollsAndClampsAfterGrowing) {
    UiTestScene t;
    Node* view = t.AddImage(t.canvasNode, "view", {0, 0}, {500, 300});
    auto* scroll = view->AddComponent<ScrollRect>();
    Node* content = view->CreateChild("content");
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    scroll->SetContent(content);
    auto* v = content->AddComponent<VerticalLayout>();
    v->fitHeight = true;
    v->spacing = 10;
    for (int i = 0; i < 4; ++i) content->CreateChild("row")->sizeDelta = {500, 90};
    t.Frame();
    EXPECT_NEAR(content->RectSize().y, 390, 1e-3);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 90, 1e-3);
    // Rows go away: the list is now shorter than the view and the next layout phase pulls it back to the top.
    Destroy(content->child(3));
    Destroy(content->child(2));
    t.Frame();
    t.Frame();
    EXPECT_NEAR(content->RectSize().y, 190, 1e-3);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

// The layout phase skips branches that hold no layout: a layout must still be found wherever it arrives
// (added deep in a plain branch, moved, copied) and a branch must be skipped no longer once one arrives.
TEST(LayoutPhase, LaysOutWhereverTheTreeBringsALayout) {
    UiTestScene t;
    Node* plain = t.canvasNode->CreateChild("plain")->CreateChild("deeper");
    Node* other = t.canvasNode->CreateChild("other");
    Node* col = Column(t, 2);
    col->SetParent(plain);
    Node loose("loose");  // a tree owned by code
    Node* looseCol = loose.CreateChild("column");
    looseCol->sizeDelta = {400, 1000};
    looseCol->CreateChild("card")->sizeDelta = {200, 100};
    looseCol->CreateChild("card")->sizeDelta = {200, 100};
    looseCol->AddComponent<VerticalLayout>()->spacing = 30;

    struct Step {
        const char* what;
        std::function<Node*()> act;  // returns the column to check
        float secondTop;             // of its second card
    };
    const Step steps[] = {
        {"a layout added deep in a branch that had none",
         [&] {
             col->AddComponent<VerticalLayout>()->spacing = 10;
             return col;
         },
         110},
        {"its column moved to another branch, then a setting changed",
         [&] {
             col->SetParent(other);
             col->GetComponent<VerticalLayout>()->spacing = 20;
             return col;
         },
         120},
        {"a copy of the column",
         [&] {
             Node* copy = Instantiate(*col, plain);
             copy->GetComponent<VerticalLayout>()->spacing = 5;
             return copy;
         },
         105},
        {"a laid-out branch of a tree owned by code joins the canvas",
         [&] {
             looseCol->SetParent(plain);
             return looseCol;
         },
         130},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Node* checked = s.act();
        checked->child(1)->anchoredPosition = {0, 0};  // wherever it was, the layout puts it back
        t.Frame();
        EXPECT_NEAR(TopLeft(*checked->child(0)).y, 0, 1e-3);
        EXPECT_NEAR(TopLeft(*checked->child(1)).y, s.secondTop, 1e-3);
    }
}
