#pragma once
// A running engine with one scene holding a root canvas of 1080 x 1920 on a 1080 x 1920 screen, so that a
// canvas point (x, y) is the screen point (x + 540, y + 960).
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace uitest {

class UiTestScene {
  public:
    UiTestScene();
    ~UiTestScene();

    eng::Engine engine;
    eng::Node* canvasNode = nullptr;
    eng::Canvas* canvas = nullptr;

    eng::EventSystem& events() { return eng::EventSystem::Current(); }
    // An image node under parent at anchored position `at` (parent-centred anchors) with the given size.
    eng::Node* AddImage(eng::Node* parent, std::string name, eng::Vec2 at, eng::Vec2 size);
    // Screen point of a canvas-local point.
    static eng::Vec2 ScreenAt(eng::Vec2 canvasPoint) { return {canvasPoint.x + 540, canvasPoint.y + 960}; }
    // Name of the topmost hit at a canvas point ("" for none).
    std::string TopAt(eng::Vec2 canvasPoint);
    // Press and release at a canvas point, each in its own frame.
    void Tap(eng::Vec2 canvasPoint);
    void Frame() { engine.Step(1.0f / 60); }
};

}  // namespace uitest
