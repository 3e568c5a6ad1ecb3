/*
 * Prepares the engine for play: it registers the behaviours, describes two scenes by the functions
 * that fill them, and loads one of them. Both scene functions start from a new canvas node; the
 * loading scene then hangs the loading panel's template under it, while the game scene adds a node
 * with the Controller.
 */
#include "framework/GameBoot.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Templates.h"
#include "framework/Btn.h"
#include "framework/Controller.h"
#include "framework/FrameAnim.h"
#include "framework/LoadingPanel.h"
#include "framework/ShowFps.h"

namespace {

constexpr int kLoadingScene = 0;

eng::Node* BuildCanvas(eng::Scene& scene) {
    eng::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<eng::CanvasScaler>();
    canvas->AddComponent<eng::Canvas>();
    return canvas;
}

}  // namespace

void BootGame(eng::Engine& engine, const GameBootOptions& options) {
    // Behaviours that templates may name under "behaviour".
    Btn::Register();
    FrameAnim::Register();
    ShowFps::Register();
    engine.RegisterScene(kLoadingScene, "Loading", [](eng::Scene& scene) {
        eng::Node* canvas = BuildCanvas(scene);
        eng::Node* root = eng::Templates::Instantiate(LoadingPanel::kTemplate, canvas);
        root->AddComponent<LoadingPanel>();
    });
    engine.RegisterScene(LoadingPanel::kGameScene, "Game", [](eng::Scene& scene) {
        BuildCanvas(scene);
        // The host comes after the canvas: it builds the panels on the scene's first canvas when created.
        scene.CreateNode("Controller")->AddComponent<Controller>();
    });
    // Comes last, so that both scene numbers are registered before either is asked for.
    engine.LoadScene(options.skipLoadingScene ? LoadingPanel::kGameScene : kLoadingScene);
}
