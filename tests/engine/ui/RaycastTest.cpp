// Which element a tap finds: draw order (topmost first) and everything that hides an element from taps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace eng;
using uitest::UiTestScene;

namespace {

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.node->name);
    return out;
}

}  // namespace

TEST(Raycast, TopmostFirstInDrawOrder) {
    UiTestScene t;
    // back (full canvas) < panel < panel/child < front (later sibling of panel); a nested canvas with its own
    // sorting draws above everything of the root canvas even as an early sibling.
    t.AddImage(t.canvasNode, "back", {0, 0}, {1080, 1920});
    Node* sorted = t.AddImage(t.canvasNode, "popup", {0, 0}, {50, 50});
    auto* c = sorted->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 5;
    Node* panel = t.AddImage(t.canvasNode, "panel", {0, 0}, {400, 400});
    t.AddImage(panel, "child", {0, 0}, {200, 200});
    t.AddImage(t.canvasNode, "front", {0, 0}, {100, 100});
    // A nested canvas without its own sorting is just part of its parent.
    Node* inline_ = t.AddImage(panel, "inlineCanvas", {150, 150}, {40, 40});
    inline_->AddComponent<Canvas>()->sortingOrder = 99;

    auto hits = t.events().RaycastAll(UiTestScene::ScreenAt({0, 0}));
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"popup", "front", "child", "panel", "back"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GT(hits[i - 1].depth, hits[i].depth);
    EXPECT_EQ(t.TopAt({150, 150}), "inlineCanvas");
    EXPECT_EQ(t.TopAt({300, 0}), "back");
    EXPECT_NEAR(hits[0].worldPosition.x, 0, 1e-5);

    // Sibling order is draw order: moving the panel last puts it (and its child) above "front".
    panel->SetAsLastSibling();
    EXPECT_EQ(t.TopAt({0, 0}), "popup");
    EXPECT_EQ(Names(t.events().RaycastAll(UiTestScene::ScreenAt({0, 0})))[1], "child");
}

// One covering element "front" over "back"; each case changes something and says who takes the tap at the
// centre (or at `at`).
TEST(Raycast, WhatHidesAnElementFromTaps) {
    struct Case {
        const char* what;
        std::function<void(UiTestScene&, Node* holder, Node* front)> change;
        Vec2 at;
        const char* top;
    };
    const std::vector<Case> cases = {
        {"nothing", [](UiTestScene&, Node*, Node*) {}, {0, 0}, "front"},
        {"front inactive", [](UiTestScene&, Node*, Node* f) { f->SetActive(false); }, {0, 0}, "back"},
        {"holder inactive", [](UiTestScene&, Node* h, Node*) { h->SetActive(false); }, {0, 0}, "back"},
        {"front scale 0",
         [](UiTestScene&, Node*, Node* f) {
             f->localScale = {0, 0, 0};
         },
         {0, 0},
         "back"},
        {"holder x scale 0",
         [](UiTestScene&, Node* h, Node*) {
             h->localScale = {0, 1, 1};
         },
         {0, 0},
         "back"},
        {"holder y scale 0",
         [](UiTestScene&, Node* h, Node*) {
             h->localScale = {1, 0, 1};
         },
         {0, 0},
         "back"},
        {"front z scale 0 only (flat, still shown)",
         [](UiTestScene&, Node*, Node* f) {
             f->localScale = {1, 1, 0};
         },
         {0, 0},
         "front"},
        {"front not a raycast target",
         [](UiTestScene&, Node*, Node* f) { f->GetComponent<Image>()->raycastTarget = false; },
         {0, 0},
         "back"},
        {"front graphic disabled",
         [](UiTestScene&, Node*, Node* f) { f->GetComponent<Image>()->SetEnabled(false); },
         {0, 0},
         "back"},
        {"front fully transparent",
         [](UiTestScene&, Node*, Node* f) { f->GetComponent<Image>()->color.a = 0; },
         {0, 0},
         "front"},
        {"group alpha 0 still blocks",
         [](UiTestScene&, Node* h, Node*) { h->AddComponent<CanvasGroup>()->alpha = 0; },
         {0, 0},
         "front"},
        {"group blocksRaycasts off",
         [](UiTestScene&, Node* h, Node*) { h->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {0, 0},
         "back"},
        {"disabled group does not count",
         [](UiTestScene&, Node* h, Node*) {
             auto* g = h->AddComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         {0, 0},
         "front"},
        {"inside a mask", [](UiTestScene&, Node* h, Node*) { h->AddComponent<RectMask>(); }, {0, 0}, "front"},
        // holder is 300 x 300 at the centre; front spans 600 x 600, so (200, 0) is on front but outside the
        // mask.
        {"outside a parent mask",
         [](UiTestScene&, Node* h, Node*) { h->AddComponent<RectMask>(); },
         {200, 0},
         "back"},
        {"outside a grandparent mask",
         [](UiTestScene&, Node* h, Node* f) {
             h->AddComponent<RectMask>();
             f->SetParent(h->CreateChild("mid"));
         },
         {200, 0},
         "back"},
        {"no mask: the part outside the holder is hit", [](UiTestScene&, Node*, Node*) {}, {200, 0}, "front"},
        {"graphic outside any canvas",
         [](UiTestScene& t, Node* h, Node*) { h->SetParent(&t.engine.activeScene().root()); },
         {0, 0},
         "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTestScene t;
        t.AddImage(t.canvasNode, "back", {0, 0}, {1080, 1920});
        Node* holder = t.canvasNode->CreateChild("holder");
        holder->sizeDelta = {300, 300};
        Node* front = t.AddImage(holder, "front", {0, 0}, {600, 600});
        c.change(t, holder, front);
        EXPECT_EQ(t.TopAt(c.at), c.top);
    }
}

TEST(Raycast, TextsAreTargetsAndRotatedRectsAreHitInTheirOwnFrame) {
    UiTestScene t;
    Node* label = t.canvasNode->CreateChild("label");
    label->sizeDelta = {400, 40};
    label->AddComponent<Text>()->text = "hello";
    EXPECT_EQ(t.TopAt({190, 0}), "label");
    label->localRotation = 90;  // now 40 wide and 400 tall
    EXPECT_EQ(t.TopAt({190, 0}), "");
    EXPECT_EQ(t.TopAt({0, 190}), "label");
}
