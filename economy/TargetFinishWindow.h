#pragma once
// The toast of a finished production target: it slides in from the left edge, stays 1.25 s and slides back.
// A resident panel built by the game on the main screen; a second finished row replaces the toast on show.
#include <vector>

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TargetFinishWindow {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit TargetFinishWindow(eng::Node* root);
    ~TargetFinishWindow();
    TargetFinishWindow(const TargetFinishWindow&) = delete;
    TargetFinishWindow& operator=(const TargetFinishWindow&) = delete;

    // row: a per-item row (level, item, kind, multiplier, ...) or an all-items row (level, icon, kind,
    // multiplier, ...); the kind is 1 income, 2 speed.
    void ShowFinishTargetWindow(const std::vector<float>& row);

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Image> sprImg;
    eng::Ref<eng::Text> infoText, rewardText;
    bool isShowing = false;

    static constexpr const char* kTemplate = "Prefab/Submodule/targetFinishWindow";
    static constexpr float kShownX = 610;

  private:
    eng::Tween toast_;
};
