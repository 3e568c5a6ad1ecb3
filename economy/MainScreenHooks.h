#pragma once
// What the main screen's tabs and feature buttons open when their panels belong to a later subsystem
// (battles, goals): the game's composition fills these slots at boot. An unfilled slot makes its tab or
// button do nothing.
#include <functional>

struct MainScreenHooks {
    // Bottom tabs: called with true when the tab turns on, false when it turns off.
    static inline std::function<void(bool on)> levelTab;
    static inline std::function<void(bool on)> achievementTab;
    // Feature buttons.
    static inline std::function<void()> mainTaskBtn;
    static inline std::function<void()> dailyTaskBtn;
    static inline std::function<void()> arenaBtn;
    static inline std::function<void()> lotteryBtn;
    static inline std::function<void()> wantedBtn;
    // Called after a bottom tab has opened its panel: closes the prize wheel if it is showing.
    static inline std::function<void()> closeLottery;

    // Empties every slot (a new boot fills them again).
    static void Clear() {
        levelTab = achievementTab = nullptr;
        mainTaskBtn = dailyTaskBtn = arenaBtn = lotteryBtn = wantedBtn = closeLottery = nullptr;
    }
};
