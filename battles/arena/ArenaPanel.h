#pragma once
// The arena ranking: 30 rows, rank 1 at the top, 29 simulated rivals and the player, who enters at the
// bottom and climbs by challenging rows with hearts (at most 10 shown as a full bar). A challenge is settled
// by a chance rule before the level battle (arena mode) is fought for its income reward. Rival powers grow
// every hour while the game runs. Resident: built once from kTemplate under the canvas, reached as
// View::instance->arenaPanel; it also hosts the arena's one clock (a 1 s tick that never ends), which begins
// and ends the competition by comparing the stored moments with now.
//
// Saved: "arenaHasSignUp", "arenaHasBegin", "arenaHasOver", "arenaOverTime", "ECompetitionRankInit",
// "ECompetitionPlayerRank", "ECompetitionNameArray", "ECompetitionLevelArray", "arenaHeart", "tradeWarHeart",
// "arenaDiffTime" (decimal seconds of the last growth check). Swaps and growth live in memory only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battles/arena/ArenaItem.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class ArenaRewardWindow;

class ArenaPanel {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit ArenaPanel(eng::Node* root);
    ~ArenaPanel();
    ArenaPanel(const ArenaPanel&) = delete;
    ArenaPanel& operator=(const ArenaPanel&) = delete;

    // The reward rows, the rows' views, the hearts, the red dot; starts the arena's clock.
    void StartUp();
    void Shutdown();
    // The arena button: the sign-up panel, the result window or the ranking, by the competition's state.
    void OpenPanel();
    void ClosePanel();
    // Loads the rows (from the save the first time in a run, else those in memory) or draws a new ranking.
    void InitRank();
    void RushItem();
    // The challenge of row `index`.
    void Challenge(int index);
    // Scrolls the list to the player's row.
    void OnMyRankClick();

    int NowHeart() const;
    void SetNowHeart(int hearts);
    void RushHeart();

    // One tick of the arena's clock: the begin and the sign-up countdown, then growth, the end and the
    // countdown.
    void Tick();
    // Begin and end decided from the stored moments and now (start-up, openings, ticks).
    void CheckMoments();

    eng::Ref<eng::Node> transform;
    std::unique_ptr<ArenaRewardWindow> eCompetitionRewardWindow;
    eng::Ref<eng::Text> countdownText;
    eng::Ref<eng::Text> heartText;
    int playerRank = 0;
    int playerPower = 0;
    int maxListCount = 30;
    std::vector<std::unique_ptr<ArenaItem>> eCompetitionItemList;
    std::vector<std::array<int, 2>> rankArray;
    std::vector<int> nameArr;
    eng::Ref<eng::Node> content;
    eng::Ref<eng::Slider> productSlider;
    int64_t diffTime = 0;
    int maxHeart = 10;

    // Random sources (tests replace them): a uniform float draw within [lo, hi] and an index below n.
    std::function<float(float lo, float hi)> drawRange;
    std::function<int(int n)> drawIndex;

    static constexpr const char* kTemplate = "Prefab/Submodule/arenaPanel";
    // Seconds of income a won arena fight pays: against a row below the player, and otherwise.
    static constexpr float kAwardBelow = 300;
    static constexpr float kAwardAbove = 600;
    static constexpr int kMaxGrowthHours = 72;

    static bool SignedUp();
    static bool Begun();
    static bool Over();
    static int64_t StoredMoment(const char* key);

  private:
    void DrawRank();
    void Grow(int64_t now);
    void ShowRed();

    eng::RoutineHandle clock_;
    bool rowsLoaded_ = false;
    eng::Liveness alive_;
};
