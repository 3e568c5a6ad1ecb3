#pragma once
// The arena's reward table, one row per "Data/arenaAward" row, opened from the ranking's reward button.
// Built by the ranking under its own root.
#include <memory>
#include <vector>

#include "battles/arena/ArenaRewardItem.h"
#include "engine/core/Node.h"

class ArenaRewardWindow {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit ArenaRewardWindow(eng::Node* root);
    ArenaRewardWindow(const ArenaRewardWindow&) = delete;
    ArenaRewardWindow& operator=(const ArenaRewardWindow&) = delete;

    // The rows, once (the ranking's start-up step).
    void InsItem();
    void ClosePanel();

    eng::Ref<eng::Node> transform;
    std::vector<std::unique_ptr<ArenaRewardItem>> rewardItemsList;

    static constexpr const char* kTemplate = "Prefab/Submodule/arenaRewardWindow";
};
