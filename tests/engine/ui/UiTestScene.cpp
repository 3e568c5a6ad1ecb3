/*
 * Builds the one-canvas scene and drives it by canvas points, which are turned into screen points
 * before they reach the event system.
 */
#include "UiTestScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace uitest {

using namespace eng;

UiTestScene::UiTestScene() {
    // Screen state is static and outlives a fixture, so it is reset before the scene is built and
    // again on teardown.
    Screen::Reset();
    engine.RegisterScene(0, "ui", [this](Scene& s) {
        canvasNode = s.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvasNode->AddComponent<CanvasScaler>();
    });
    engine.LoadScene(0);
}

UiTestScene::~UiTestScene() {
    Screen::Reset();
}

Node* UiTestScene::AddImage(Node* parent, std::string name, Vec2 at, Vec2 size) {
    Node* n = parent->CreateChild(std::move(name));
    n->anchoredPosition = at;
    n->sizeDelta = size;
    n->AddComponent<Image>();
    return n;
}

std::string UiTestScene::TopAt(Vec2 p) {
    auto hits = events().RaycastAll(ScreenAt(p));
    return hits.empty() ? std::string() : hits.front().node->name;
}

void UiTestScene::Tap(Vec2 p) {
    events().PointerDown(ScreenAt(p));
    // The press gets its own frame, so the release is handled in a later one.
    Frame();
    events().PointerUp(ScreenAt(p));
    Frame();
}

}  // namespace uitest
