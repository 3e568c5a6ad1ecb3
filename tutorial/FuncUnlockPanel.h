#pragma once
// The feature-unlock announcement. Every 0.5 s it polls the conditions of "Data/unlock"; when a locked
// feature's condition holds it saves the feature as unlocked ("funcUnlock_{0}" = 1) and announces it
// ("你现在可以使用{0}了" with the feature's icon). The confirm flies the icon to the feature's button on the
// main screen, lifts the lock there and starts the feature's tutorial segment.
//
// Built by the game's start-up while any feature of the table is locked, as a component on the root of
// kTemplate under the View root: it is owned by its root, so destroying the root ends its poll, flight and
// tweens. It destroys its root at the landing that leaves every feature of the table unlocked.
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/res/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/FuncUnlock.h"

class FuncUnlockPanel {
  public:
    // Builds the announcement from kTemplate under `viewRoot` (the game canvas), owned by its root, and runs
    // the first poll.
    static FuncUnlockPanel* Create(eng::Node* viewRoot);
    explicit FuncUnlockPanel(eng::Node* root);
    ~FuncUnlockPanel();
    FuncUnlockPanel(const FuncUnlockPanel&) = delete;
    FuncUnlockPanel& operator=(const FuncUnlockPanel&) = delete;

    // One poll (the next is armed first).
    void Update();
    // Saves feature `id` as unlocked and announces it (ids 1 and 2 never unlock here).
    void FuncUnlock(int id);
    void OpenPanel(const ::FuncUnlock& fu);
    void MoveToTarget(eng::Node* target, eng::SpritePtr sprite);

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Image> moveIcon;
    eng::Ref<eng::Text> desText;
    int funcId = 0;
    bool isShow = false;
    eng::RoutineHandle moveHandle;

    static constexpr const char* kTemplate = "Prefab/Submodule/funcUnlockPanel";
    static constexpr float kPollSeconds = 0.5f;

    // The feature's icon, the main-screen child its icon flies to and the tutorial step of its segment; null
    // for features without a flight.
    struct Landing {
        int id;
        const char* iconPath;
        const char* target;
        int guideStep;
    };
    static const Landing* LandingOf(int id);
    // Whether the row's condition holds now; a condition that does not parse logs an error and holds not.
    static bool ConditionHolds(const ::FuncUnlock& row, bool& parsed);

  private:
    void Arm();
    void OnConfirm();
    eng::RoutineStep Move(eng::Ref<eng::Node> target, eng::SpritePtr sprite);
    void Land(eng::Node* target);
    void EndAnnouncement();
    void DestroyIfAllUnlocked();
};
