/*
 * Builds a full-screen ad page out of UI nodes and counts it down to its end. Open assembles the
 * tree, attaches the overlay component last and ties taps on the shade to onClick; after that
 * Update lowers remaining_ and Redraw rewrites the number. The caller sets onClick and onFinished
 * on the returned pointer, so both are still empty while Open runs. The card's words come from one
 * shared Texts, which must be set before Open to appear.
 */
#include "engine/platform/LocalAdOverlay.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

Node* AddBox(Node* parent, const char* name, Vec2 at, Vec2 size, Color color) {
    Node* n = parent->CreateChild(name);
    n->anchoredPosition = at;
    n->sizeDelta = size;
    n->AddComponent<Image>()->color = color;
    return n;
}

Text* AddLabel(Node* parent, const char* name, Vec2 at, Vec2 size, int fontSize, Color color,
               std::string text) {
    Node* n = parent->CreateChild(name);
    n->anchoredPosition = at;
    n->sizeDelta = size;
    Text* t = n->AddComponent<Text>();
    // The product's words are fixed captions: in the device's script like the templates' (engine/ui/Captions.h).
    t->text = Captions::Shown(text);
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->richText = false;
    return t;
}

// Created on first use and shared by SetTexts and texts(), so a reference from texts() sees later
// changes, while labels already built keep their words.
LocalAdOverlay::Texts& TheTexts() {
    static LocalAdOverlay::Texts texts;
    return texts;
}

}  // namespace

void LocalAdOverlay::SetTexts(Texts texts) {
    TheTexts() = std::move(texts);
}

const LocalAdOverlay::Texts& LocalAdOverlay::texts() {
    return TheTexts();
}

LocalAdOverlay* LocalAdOverlay::Open(AdKind kind, const std::string& placement, float seconds) {
    Engine& engine = Engine::Current();  // throws when none runs
    Node* root = engine.keptRoot().CreateChild(kNodeName);
    root->AddComponent<CanvasScaler>();
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;

    // Anchors at opposite corners with no extra size stretch the shade over its whole parent.
    Node* shade = root->CreateChild("shade");
    shade->anchorMin = {0, 0};
    shade->anchorMax = {1, 1};
    shade->sizeDelta = {0, 0};
    shade->AddComponent<Image>()->color = Color(0.04f, 0.04f, 0.08f, 0.94f);
    Button* button = shade->AddComponent<Button>();

    Node* card = AddBox(shade, "card", {0, 0}, {860, 1280}, Color(0.98f, 0.95f, 0.88f));
    AddBox(card, "band", {0, 520}, {860, 240}, Color(0.93f, 0.42f, 0.18f));
    AddBox(card, "picture", {0, 40}, {700, 560}, Color(0.36f, 0.62f, 0.86f));
    const Texts& words = texts();
    AddLabel(card, "title", {0, 540}, {800, 120}, 84, Color::White(), words.title);
    AddLabel(card, "kind", {0, 440}, {800, 70}, 44, Color::White(),
             kind == AdKind::Interstitial ? words.interstitial
             : kind == AdKind::Banner     ? words.banner
                                          : words.rewarded);
    // A placement without words still gets its label, only with empty text.
    const auto words_for = words.placements.find(placement);
    AddLabel(card, "placement", {0, 40}, {680, 90}, 56, Color::White(),
             words_for == words.placements.end() ? std::string() : words_for->second);
    AddLabel(card, "hint", {0, -400}, {800, 80}, 48, Color(0.3f, 0.3f, 0.35f), words.hint);

    Node* badge = AddBox(card, "badge", {345, 575}, {120, 120}, Color(0, 0, 0, 0.45f));
    Text* countdown = AddLabel(badge, "countdown", {0, 0}, {120, 120}, 60, Color::White(), "");

    LocalAdOverlay* overlay = root->AddComponent<LocalAdOverlay>();
    overlay->kind_ = kind;
    overlay->placement_ = placement;
    // NaN and infinity fail isfinite and become 0 like negative times; an infinite time would
    // otherwise never run out.
    overlay->remaining_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    overlay->countdown_ = countdown;
    overlay->Redraw();
    // Tied to the overlay: a tap never reaches a destroyed one.
    button->onClick.AddListener(
        [overlay] {
            if (overlay->finished_) return;
            // The handler is copied before it runs, so it may replace or clear onClick without
            // destroying the function being executed.
            if (auto click = overlay->onClick) click();
        },
        overlay);
    return overlay;
}

// Rounding up keeps the last second visible: 2.3 shows 3, 0.1 shows 1, and only 0 shows 0.
int LocalAdOverlay::SecondsShown() const {
    return static_cast<int>(std::ceil(remaining_));
}

void LocalAdOverlay::Redraw() {
    if (countdown_) countdown_->text = std::to_string(SecondsShown());
}

void LocalAdOverlay::Update() {
    if (finished_) return;
    remaining_ -= Time::deltaTime();
    if (remaining_ > 0) {
        Redraw();
        return;
    }
    remaining_ = 0;
    finished_ = true;
    // The callback is moved to a local because it runs after Destroy, when the overlay's members
    // must no longer be used.
    std::function<void()> done = std::move(onFinished);
    onFinished = nullptr;
    onClick = nullptr;
    Destroy(node());
    if (done) done();
}

}  // namespace eng
