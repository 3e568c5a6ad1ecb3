#pragma once
// The arena's result window: the final rank and its reward from "Data/arenaAward" (diamonds and seconds of
// income), paid once through the reward popup by the reward button, which also clears the competition for
// the next sign-up. Resident: built once from kTemplate under the canvas, reached as
// View::instance->arenaOverPanel.
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "framework/foundations/ArenaReward.h"

class ArenaOverPanel {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit ArenaOverPanel(eng::Node* root);
    ArenaOverPanel(const ArenaOverPanel&) = delete;
    ArenaOverPanel& operator=(const ArenaOverPanel&) = delete;

    void StartUp() {}
    // Shows the final rank and its reward.
    void OpenPanel();
    // The reward button: pays the final rank's reward (once) and resets the competition.
    void OnRewardClick();

    // The reward row whose rank range holds `rank` (1-30), or none.
    static const ArenaReward* RewardFor(int rank);

    eng::Ref<eng::Node> transform;
    int cashCount = 0;
    int brickCount = 0;
    eng::Ref<eng::Text> cashText, brickText, rankText, titleText;

    static constexpr const char* kTemplate = "Prefab/Submodule/arenaOverPanel";
};
