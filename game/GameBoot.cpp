#include "game/GameBoot.h"

#include "battles/BattleTableRules.h"
#include "battles/GridDrag.h"
#include "engine/core/Scene.h"
#include "engine/platform/StoreCommitService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/LoadingPanel.h"
#include "framework/shell/View.h"
#include "framework/tools/Btn.h"
#include "framework/tools/FrameAnim.h"
#include "framework/tools/ShowFps.h"
#include "game/GameComposition.h"
#include "tutorial/Guide.h"
#include "tutorial/GuideRewardPanel.h"

namespace {

constexpr int kLoadingScene = 0;
// The prompt banners of a save that cannot be written: the disk is full / anything else.
constexpr int kSaveDiskFullText = 360;
constexpr int kSaveFailsText = 361;

eng::Node* BuildCanvas(eng::Scene& scene) {
    eng::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<eng::CanvasScaler>();
    canvas->AddComponent<eng::Canvas>();
    return canvas;
}

}  // namespace

void AddTableRules() {
    BattleTableRules::Add();
}

void BootGame(eng::Engine& engine, const GameBootOptions& options) {
    AddTableRules();
    // Behaviours that templates may name under "behaviour".
    Btn::Register();
    FrameAnim::Register();
    ShowFps::Register();
    GridDrag::Register();
    Guide::Register();
    GuideRewardPanel::Register();
    // The game's panels and the hooks of every layer.
    GameComposition::Install(options.playStory, options.playTutorial);
    // A save that cannot be written is told on the game screen; the loading screen has no banners, so a
    // failure there is told once the game screen is up.
    if (auto* commits = engine.FindService<eng::StoreCommitService>()) {
        commits->tellPlayer = [](eng::StoreCommitService::Trouble trouble) {
            if (!View::instance || !Model::instance) return false;
            View::instance->ShowPromptBanner(
                Model::instance->GetLanguage(trouble == eng::StoreCommitService::Trouble::DiskFull
                                                 ? kSaveDiskFullText
                                                 : kSaveFailsText),
                0);
            return true;
        };
    }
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
    LoadingPanel::UseDeviceCaptions();
    engine.LoadScene(options.skipLoadingScene ? LoadingPanel::kGameScene : kLoadingScene);
}
