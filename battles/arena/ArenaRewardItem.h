#pragma once
// One row of the arena reward table: the two amounts of a "Data/arenaAward" row.
#include "engine/core/Node.h"
#include "framework/foundations/ArenaReward.h"

class ArenaRewardItem {
  public:
    // row: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    ArenaRewardItem(eng::Node* row, int index, const ArenaReward& reward);

    eng::Ref<eng::Node> transform;
    static constexpr const char* kTemplate = "Prefab/Submodule/arenaRewardItem";
};
