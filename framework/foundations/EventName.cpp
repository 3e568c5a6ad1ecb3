/*
 * Turns event identifiers into text and tells listed values from unlisted ones. A single switch
 * holds the name of each enumerator, and both public functions ask it, so they cannot disagree
 * about which values exist. Unlisted values do occur, because FieldReader casts any 32-bit number
 * from a table row to EventName.
 */
#include "framework/foundations/EventName.h"

namespace {

// An enumerator added to EventName needs a case here too; without one, ToString prints its number
// and IsDefined denies it. The returned pointers are string literals, so they stay valid for the
// whole run.
const char* NameOf(EventName name) {
    switch (name) {
        case EventName::UpLv:
            return "UpLv";
        case EventName::ChangeLerpLv:
            return "ChangeLerpLv";
        case EventName::ClosePanel:
            return "ClosePanel";
        case EventName::FinishAchievement:
            return "FinishAchievement";
        case EventName::ProfitLevelUp:
            return "ProfitLevelUp";
        case EventName::LotteryStarted:
            return "LotteryStarted";
        case EventName::KillWantedBoss:
            return "KillWantedBoss";
        case EventName::FinishTarget:
            return "FinishTarget";
        case EventName::StrengthenLevelUp:
            return "StrengthenLevelUp";
        case EventName::OpenLuxuryTreasureChest:
            return "OpenLuxuryTreasureChest";
        case EventName::FinishLevel:
            return "FinishLevel";
        case EventName::WatchAds:
            return "WatchAds";
        case EventName::unknow_0:
            return "unknow_0";
        case EventName::OpenCommonTreasureChest:
            return "OpenCommonTreasureChest";
        case EventName::SignIn:
            return "SignIn";
        case EventName::UpdateGold:
            return "UpdateGold";
        case EventName::unknow_1:
            return "unknow_1";
        case EventName::BuyHourIncome:
            return "BuyHourIncome";
        case EventName::UseCommonCard:
            return "UseCommonCard";
        case EventName::ConsumeDiamond:
            return "ConsumeDiamond";
        case EventName::unknow_2:
            return "unknow_2";
        case EventName::FinishTransmigration:
            return "FinishTransmigration";
        case EventName::UpdatePower:
            return "UpdatePower";
        case EventName::UseLuxuryCard:
            return "UseLuxuryCard";
        case EventName::unknow_3:
            return "unknow_3";
        case EventName::TaskOpenTreasureChest:
            return "TaskOpenTreasureChest";
        case EventName::UnlockProfit:
            return "UnlockProfit";
        case EventName::UserShowFlyBox:
            return "UserShowFlyBox";
        case EventName::OffLineTime:
            return "OffLineTime";
    }
    // Reached when no case matches, for example 1500, which lies between the listed groups. The
    // null pointer is the signal both callers test.
    return nullptr;
}

}  // namespace

std::string ToString(EventName name) {
    if (const char* text = NameOf(name)) return text;
    // Gives "1500" for the value 1500, so a message still shows what the table held.
    return std::to_string(static_cast<int>(name));
}

bool IsDefined(EventName name) {
    // True for 1009, which has a case, and false for 1022, which has none.
    return NameOf(name) != nullptr;
}
