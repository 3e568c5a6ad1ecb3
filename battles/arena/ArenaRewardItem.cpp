/*
 * Fills one reward row in its constructor, the rank caption first and then the two amounts.
 */
#include "battles/arena/ArenaRewardItem.h"

#include "engine/base/Format.h"
#include "engine/ui/Captions.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"

ArenaRewardItem::ArenaRewardItem(eng::Node* row, int /*index*/, const ArenaReward& reward) : transform(row) {
    if (!row) throw std::invalid_argument("ArenaRewardItem needs its row (got none)");
    // Without exactly two bounds the caption keeps the template's text. Equal bounds such as {1,
    // 1} name a single rank, while {4, 10} shows a range.
    if (reward.rank.size() == 2)
        eng::Bind<eng::Text>(row, "rankText").text =
            reward.rank[0] == reward.rank[1]
                ? eng::Format(eng::Captions::Shown("第{0}名"), reward.rank[0])
                : eng::Format(eng::Captions::Shown("第{0}-{1}名"), reward.rank[0], reward.rank[1]);
    eng::Bind<eng::Text>(row, "number_0").text = eng::Format("x{0}", reward.awardCash);
    eng::Bind<eng::Text>(row, "number_1").text = eng::Format("x{0}", reward.awardGold);
}
