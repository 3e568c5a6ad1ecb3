/*
 * Grants cards one by one, so a bad id costs only itself, and sends the reveal to its hook or,
 * without one, straight to an open boss battle.
 */
#include "battles/BattleHooks.h"

#include <charconv>

#include "battles/BossBattleLink.h"
#include "engine/base/Log.h"
#include "framework/foundations/Model.h"

void BattleHooks::GrantCards(const std::vector<std::string>& ids) {
    for (const std::string& text : ids) {
        int id = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
        // from_chars stops at the first character that does not fit, so "12a" reads as 12 without
        // an error; only the end test rejects it.
        if (ec != std::errc() || end != text.data() + text.size()) {
            eng::log::Error("BattleHooks: card id \"" + text + "\" is not a number; skipped");
            continue;
        }
        if (!Model::instance) continue;
        if (!Model::instance->treasureChestPropDic.count(id)) {
            eng::log::Error("BattleHooks: Data/item has no card " + text + "; skipped");
            continue;
        }
        Model::instance->HavePropListAdd(id);
    }
}

void BattleHooks::OpenCardReveal(const std::vector<std::string>& ids) {
    if (cardReveal) {
        cardReveal(ids);
        return;
    }
    if (BossBattleLink::instance && BossBattleLink::instance->IsOpen())
        BossBattleLink::instance->AfterReward();
}
