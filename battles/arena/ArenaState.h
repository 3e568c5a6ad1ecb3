#pragma once
// The arena's state and its settlement, without scene objects: the competition's saved flags and moments, the
// ranking (a name id and a power per row, rank 1 first) with the player's row in it, the hearts, the rivals'
// hourly growth and a challenge's result. The ranking panel and its rows draw from it and hand the player's
// taps to it; its tests run without the game.
//
// Saved: "arenaHasSignUp", "arenaHasBegin", "arenaHasOver", "ECompetitionBeginTime", "arenaOverTime",
// "ECompetitionRankInit", "ECompetitionPlayerRank", "ECompetitionNameArray", "ECompetitionLevelArray",
// "arenaHeart", "tradeWarHeart", "arenaDiffTime" (decimal seconds of the last growth check). Swaps and growth
// live in memory only.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "battles/ArenaEnemy.h"

class ArenaState {
  public:
    // Draws from eng::Random; names from the arena-name table of the Model, when one is built.
    ArenaState();

    // ---- the competition ----
    static bool SignedUp();
    static bool Begun();
    static bool Over();
    // A stored moment (decimal UTC seconds); 0 when absent or unreadable.
    static int64_t StoredMoment(const char* key);
    // Marks the begin and the end once now has reached their stored moments; says which it marked.
    struct Reached {
        bool begun = false;
        bool over = false;
    };
    static Reached CheckMoments(int64_t now);
    // Seconds until the stored end (negative once past).
    static int64_t TimeLeft(int64_t now);

    // ---- hearts ----
    static int Hearts();
    // Stores the stock (and its copy for the task counters).
    static void SetHearts(int hearts);

    // ---- the ranking ----
    // A new ranking around playerPower: the player in the bottom row, 29 different rivals of 0.8 to 2.5 times
    // the player's power (names repeat only when the table has too few).
    void Draw();
    // The ranking for a player of this power: drawn the first time of a competition, else the stored one (read
    // once a run; a cut stored ranking is drawn again, logged).
    void Load(int power);
    // Every whole hour since the last growth check (at most kMaxGrowthHours, and none past the end) grows every
    // row by 1.1 to 1.2 times. Returns whether the rows changed.
    bool Grow(int64_t now);

    // ---- a challenge ----
    struct Fight {
        bool accepted = false;  // false: no such row, the player's own row, or no hearts
        ArenaEnemy enemy;       // the rival's team for the fight
    };
    // The challenge of row `index` with `profitCount` businesses to draw the rival's roles from.
    Fight Challenge(int index, int profitCount);
    struct Settlement {
        bool settled = false;  // a heart was spent and the result decided
        bool won = false;      // settled, and the rival fell
    };
    // Once the fight is under way: rows within two places above (or any below) cost a heart and are settled at
    // once, a won one above moving the player in; higher rows are fought for the reward alone.
    Settlement Settle(int index);
    // The player takes higher row `index`; its rival moves into the player's old row.
    void PlayerWins(int index);

    std::vector<std::array<int, 2>> rankArray;
    int playerRank = 0;
    int playerPower = 0;
    std::vector<int> nameArr;
    // Random sources (tests replace them): a uniform float draw within [lo, hi] and an index below n.
    std::function<float(float lo, float hi)> drawRange;
    std::function<int(int n)> drawIndex;

    // Seconds of income a won arena fight pays: against a row below the player, and otherwise.
    static constexpr float kAwardBelow = 300;
    static constexpr float kAwardAbove = 600;
    static constexpr int kMaxGrowthHours = 72;

  private:
    float Range(float lo, float hi, float otherwise) const {
        return drawRange ? drawRange(lo, hi) : otherwise;
    }

    bool rowsLoaded_ = false;
};
