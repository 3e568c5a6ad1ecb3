#pragma once
// Event identifiers of the event bus. The integer values are stored in the task and achievement tables
// (DailyTask.type, Achievement.type), so they never change.
#include <string>

enum class EventName : int {
    UpLv = 0,
    ChangeLerpLv = 1,
    ClosePanel = 2,

    FinishAchievement = 1000,
    ProfitLevelUp = 1001,
    LotteryStarted = 1002,
    KillWantedBoss = 1003,
    FinishTarget = 1004,
    StrengthenLevelUp = 1005,
    OpenLuxuryTreasureChest = 1006,
    FinishLevel = 1007,
    WatchAds = 1008,
    unknow_0 = 1009,
    OpenCommonTreasureChest = 1010,
    SignIn = 1011,
    UpdateGold = 1012,
    unknow_1 = 1013,
    BuyHourIncome = 1014,
    UseCommonCard = 1015,
    ConsumeDiamond = 1016,
    unknow_2 = 1017,
    FinishTransmigration = 1018,
    UpdatePower = 1019,
    UseLuxuryCard = 1020,
    unknow_3 = 1021,

    TaskOpenTreasureChest = 2000,
    UnlockProfit = 2001,
    UserShowFlyBox = 2002,
    OffLineTime = 2003,
};

// The enumerator's name ("UpdatePower"); a value outside the enumeration gives its number as text.
std::string ToString(EventName name);
// True for the values listed above.
bool IsDefined(EventName name);
