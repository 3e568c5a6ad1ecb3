#pragma once
// One row of the arena ranking (a copy of kTemplate under the ranking's list): rank, name, power, medal for
// the first three, and the challenge button on every row but the player's.
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ArenaItem {
  public:
    // row: an instance of kTemplate; index: its row (0 = rank 1). Throws eng::ResourceError naming a missing
    // part.
    ArenaItem(eng::Node* row, int index);
    ArenaItem(const ArenaItem&) = delete;
    ArenaItem& operator=(const ArenaItem&) = delete;

    // Redraws the row from the ranking's rows in memory.
    void RushItem();

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Text> rankText, nameText, levelText;
    eng::Ref<eng::Image> medal;
    int power = 0;
    int index = 0;
    eng::Ref<eng::Image> bgImage;
    eng::Ref<eng::Image> sprImg;
    eng::Ref<eng::Node> btn;

    static constexpr const char* kTemplate = "Prefab/Submodule/arenaItem";
    // The player's row shows this while "playerName" is empty.
    static constexpr const char* kDefaultPlayerName = "我";
};
